/*
 * Keeps on/off switches in the check boxes of a tree widget's column 0, with no state stored
 * elsewhere. An event filter on the viewport hands each press to TVChangeState, which flips the
 * node under the point if its box was hit, then pushes the new state down the branch and updates
 * the ancestors. Lookups by number read the same boxes, so they reflect the latest click.
 */
#include "ui/tree_state.h"

#include <QEvent>
#include <QHeaderView>
#include <QMouseEvent>
#include <QObject>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <utility>

namespace tree_state_detail {

constexpr int kRoleData = Qt::UserRole;

int Niveau(const QTreeWidgetItem* node) {
    int n = 0;
    for (const QTreeWidgetItem* p = node->parent(); p; p = p->parent())
        ++n;
    return n;
}

// Sends the presses on a tree's viewport through TVChangeState.
class FiltreEtats : public QObject {
public:
    FiltreEtats(QTreeWidget* tree, std::function<void(QTreeWidgetItem*)> changed)
        : QObject(tree), tree_(tree), changed_(std::move(changed)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::MouseButtonPress && event->type() != QEvent::MouseButtonDblClick)
            return QObject::eventFilter(watched, event);
        const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
        QTreeWidgetItem* node = tree_->itemAt(at);
        // Read before TVChangeState alters it: comparing the two states is what tells a switched
        // box from a press on the text.
        const int etat = node ? TVEtat(node) : 0;
        QTreeWidgetItem* found = TVChangeState(tree_, at.x(), at.y());
        // Called with null when the press hits no node. The callback must not delete the node,
        // whose state is read again just after.
        if (changed_)
            changed_(found);
        // A press on a box switched it: the view must not toggle it a second time nor take it as a click.
        return found != nullptr && TVEtat(found) != etat;
    }

private:
    QTreeWidget* tree_;
    std::function<void(QTreeWidgetItem*)> changed_;
};

}  // namespace tree_state_detail


int TVEtat(const QTreeWidgetItem* node) {
    if (node == nullptr)
        return 0;
    const QVariant v = node->data(0, Qt::CheckStateRole);
    if (!v.isValid())
        return 0;
    // A partially checked box also counts as 2.
    return v.toInt() == Qt::Checked ? 1 : 2;
}

void TVSetEtat(QTreeWidgetItem* node, int etat) {
    if (node == nullptr)
        return;
    // The view must not switch the box itself: only the press rules do.
    node->setFlags(node->flags() & ~Qt::ItemIsUserCheckable);
    if (etat == 1 || etat == 2)
        node->setCheckState(0, etat == 1 ? Qt::Checked : Qt::Unchecked);
    else
        node->setData(0, Qt::CheckStateRole, QVariant());
}

QTreeWidgetItem* TVChangeState(QTreeWidget* tree, int x, int y) {
    QTreeWidgetItem* node = tree ? tree->itemAt(x, y) : nullptr;
    if (node == nullptr || TVEtat(node) <= 0)
        return node;
    // The box lies past the node's indentation (and the branch mark of the root level).
    const int left = tree_state_detail::Niveau(node) * tree->indentation() - tree->header()->offset();
    // Both ends count. With an indentation of 20 and an unscrolled header, a node two levels down
    // has left = 40, so its box answers from x = 60 to 80.
    if (x < left + 20 || x > left + 40)
        return node;
    const int etat = TVEtat(node) == 1 ? 2 : 1;
    TVSetEtat(node, etat);
    if (node->parent() != nullptr && etat == 1)
        TVSetEtat(node->parent(), 1);
    TVUpdateChild(node);
    TVUpdatePere(node->parent());
    return node;
}

void TVUpdateChild(QTreeWidgetItem* node) {
    if (node == nullptr)
        return;
    const int etat = TVEtat(node);
    for (int i = 0; i < node->childCount(); ++i) {
        QTreeWidgetItem* child = node->child(i);
        if (TVEtat(child) > 0)
            TVSetEtat(child, etat);
        TVUpdateChild(child);
    }
}

void TVUpdatePere(QTreeWidgetItem* node) {
    for (; node != nullptr; node = node->parent()) {
        bool childOn = false;
        for (int i = 0; i < node->childCount() && !childOn; ++i)
            childOn = TVEtat(node->child(i)) == 1;
        // Stops without switching anything off, so a parent stays on after its last child goes
        // off.
        if (!childOn)
            return;
        TVSetEtat(node, 1);
    }
}

QTreeWidgetItem* TVChercheData(QTreeWidget* tree, int n) {
    if (tree == nullptr)
        return nullptr;
    // The validity test matters for n = 0, since a node with no data would also convert to 0.
    for (QTreeWidgetItemIterator it(tree); *it; ++it)
        if (QVariant d = (*it)->data(0, tree_state_detail::kRoleData); d.isValid() && d.toInt() == n)
            return *it;
    return nullptr;
}

int TVOk(QTreeWidget* tree, int n) { return TVEtat(TVChercheData(tree, n)) == 1 ? 1 : 0; }

void TVInstalleEtats(QTreeWidget* tree, std::function<void(QTreeWidgetItem* node)> changed) {
    // The tree is the filter's parent and deletes it. Mouse positions on the viewport are already
    // in the coordinates itemAt expects.
    if (tree != nullptr)
        tree->viewport()->installEventFilter(new tree_state_detail::FiltreEtats(tree, std::move(changed)));
}
