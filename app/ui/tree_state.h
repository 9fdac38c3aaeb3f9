#pragma once

// On/off switches of the nodes of a tree (the report items, the object types): every switchable node shows
// a check box; state 1 (checked) is on, 2 (unchecked) off, 0 (no box) a node without a switch. A node is
// switched by a click on its box only, never on its text, and the switch carries itself through the tree:
// the node's whole branch takes its state, and a node switched on switches its ancestors on; a node switched
// off leaves its ancestors as they are.

#include <functional>

class QTreeWidget;
class QTreeWidgetItem;

// The state of a node: 0 without a switch, 1 on, 2 off.
int TVEtat(const QTreeWidgetItem* node);
// Gives the node a switch in state 1 or 2 (any other value removes it).
void TVSetEtat(QTreeWidgetItem* node, int etat);

// The node at (x, y) of the tree's viewport, switched when the point lies on its box (the band from 20 to
// 40 pixels right of the node's indentation): the node, switched or not; null when there is none.
QTreeWidgetItem* TVChangeState(QTreeWidget* tree, int x, int y);
// Every node below node takes its state, down to the leaves.
void TVUpdateChild(QTreeWidgetItem* node);
// From node up: a node with a child in state 1 is switched on, and so on up to the first node with no child
// on (left as it is).
void TVUpdatePere(QTreeWidgetItem* node);
// The first node, in the tree's flat order, whose data (column 0, user role) is n; null when none.
QTreeWidgetItem* TVChercheData(QTreeWidget* tree, int n);
// 1 when the node of data n is in the tree and on, else 0.
int TVOk(QTreeWidget* tree, int n);

// Makes the tree's mouse presses go through TVChangeState; changed, when given, is told of each node the
// press found (switched or not). The tree's indentation is what the box's band is measured from.
void TVInstalleEtats(QTreeWidget* tree, std::function<void(QTreeWidgetItem* node)> changed = {});
