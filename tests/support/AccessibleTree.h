#pragma once

// A window as assistive tools see it: every node of its accessible tree, through Qt's
// accessibility interface, with what a screen reader would say of it.

#include <QAccessible>
#include <QPointer>
#include <QString>
#include <vector>

struct AccessibleNode {
    QPointer<QObject> object;
    QString className; // of the object behind the node; empty for a list entry
    QString objectName;
    QAccessible::Role role = QAccessible::NoRole;
    QString name;
    QString description;
    bool focusable = false;
    QAccessibleInterface* iface = nullptr;

    // What a user acts on: it must be named.
    bool interactive() const {
        switch (role) {
        case QAccessible::PushButton:
        case QAccessible::CheckBox:
        case QAccessible::RadioButton:
        case QAccessible::ComboBox:
        case QAccessible::EditableText:
        case QAccessible::Link:
        case QAccessible::List:
        case QAccessible::ListItem:
        case QAccessible::Document:
            return true;
        default:
            return focusable;
        }
    }
};

inline void collectAccessible(QAccessibleInterface* iface, std::vector<AccessibleNode>& out) {
    if (!iface || !iface->isValid())
        return;
    AccessibleNode node;
    node.iface = iface;
    node.object = iface->object();
    if (node.object) {
        node.className = QString::fromLatin1(node.object->metaObject()->className());
        node.objectName = node.object->objectName();
    }
    node.role = iface->role();
    node.name = iface->text(QAccessible::Name);
    node.description = iface->text(QAccessible::Description);
    node.focusable = iface->state().focusable;
    out.push_back(node);
    for (int i = 0; i < iface->childCount(); ++i)
        collectAccessible(iface->child(i), out);
}

inline std::vector<AccessibleNode> accessibleTree(QObject* window) {
    std::vector<AccessibleNode> nodes;
    collectAccessible(QAccessible::queryAccessibleInterface(window), nodes);
    return nodes;
}

// The node of the object with this name, or an empty node.
inline AccessibleNode accessibleNode(QObject* window, const QString& objectName) {
    for (const AccessibleNode& n : accessibleTree(window)) {
        if (n.object && n.objectName == objectName)
            return n;
    }
    return {};
}

// The names of a list's entries, as a screen reader reads them.
inline QStringList accessibleEntries(QObject* list) {
    QStringList names;
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(list);
    for (int i = 0; iface && i < iface->childCount(); ++i) {
        QAccessibleInterface* child = iface->child(i);
        if (child && child->role() == QAccessible::ListItem)
            names << child->text(QAccessible::Name);
    }
    return names;
}
