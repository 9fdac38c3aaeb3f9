#pragma once

// A window's controls outlive the window's own destructor: QWidget's destructor closes the window (the
// focus leaves the edit that held it, which signals that its editing finished), then deletes the controls
// one by one (lists and pages change their current item, filtered controls pass their last events on). By
// then the window is only a QWidget, and none of that may reach its handlers. Its destructor first calls
// DetacheControles.

#include <QObject>

#include <initializer_list>

// Cuts every connection from each root and every object under it to owner's handlers, and takes owner's
// event filter off them. A root may be null (a panel lent elsewhere and already gone).
inline void DetacheControles(QObject* owner, std::initializer_list<QObject*> roots) {
    for (QObject* root : roots) {
        if (root == nullptr)
            continue;
        QList<QObject*> objects = root->findChildren<QObject*>();
        objects.append(root);
        for (QObject* object : objects) {
            QObject::disconnect(object, nullptr, owner, nullptr);
            object->removeEventFilter(owner);
        }
    }
}
