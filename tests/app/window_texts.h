#pragma once

// Every text a user can read in a window: its title, the labels, buttons, group and tab titles, list,
// tree and table headers and cells, combo box items, hints, placeholders, memo contents, the menus (with
// their sub-menus) and the context menu of its edits. The names of the files a file dialog lists are the
// user's, not the program's, and are left out; the kinds it gives them are read.

#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAction>
#include <QComboBox>
#include <QFileDialog>
#include <QFontDatabase>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTextDocumentFragment>
#include <QTextEdit>
#include <QToolButton>
#include <QWidget>

#include <memory>
#include <set>
#include <vector>

#include "french_check.h"

namespace window_texts {

using french_check::Texte;

// The text as shown: accelerator marks dropped ("&&" shows one '&'), rich text turned to plain.
inline QString Visible(QString text) {
    if (Qt::mightBeRichText(text))
        text = QTextDocumentFragment::fromHtml(text).toPlainText();
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    text.remove(u'&');
    text.replace(u'\x01', u'&');
    return text.trimmed();
}

class Collecteur {
public:
    explicit Collecteur(std::vector<Texte>& out) : out_(out) {}

    void Ajoute(const QString& where, const QString& text) {
        const QString t = Visible(text);
        // The names of the installed fonts are the system's.
        static const QStringList fonts = QFontDatabase::families();
        if (!t.isEmpty() && !fonts.contains(t))
            out_.push_back({where, t});
    }

    void Actions(const QString& where, const QList<QAction*>& actions) {
        for (QAction* a : actions) {
            if (a->isSeparator() || !seenActions_.insert(a).second)
                continue;
            const QString here = where + QStringLiteral(" > ") + Visible(a->text());
            Ajoute(here, a->text());
            if (a->toolTip() != Visible(a->text()))
                Ajoute(here + QStringLiteral(" (bulle)"), a->toolTip());
            Ajoute(here + QStringLiteral(" (statut)"), a->statusTip());
            if (QMenu* sub = a->menu())
                Actions(here, sub->actions());
        }
    }

    // The headers and cells of a view's model; only the cells of column `only` when it is not -1.
    void Modele(const QString& where, const QAbstractItemModel* model, int only = -1,
                const QModelIndex& root = QModelIndex()) {
        if (model == nullptr)
            return;
        const int columns = model->columnCount();
        for (int c = 0; c < columns; ++c)
            Ajoute(where + QStringLiteral(" (titre de colonne)"), model->headerData(c, Qt::Horizontal).toString());
        Cellules(where, model, root, 0, only);
    }

    // Every control the window shows.
    void Fenetre(QWidget* window) {
        const QString name = window->objectName().isEmpty() ? QString::fromLatin1(window->metaObject()->className())
                                                            : window->objectName();
        Ajoute(name + QStringLiteral(" (titre)"), window->windowTitle());
        std::vector<QWidget*> widgets{window};
        // What the window shows: a control its owner keeps hidden is never read (the pages of a tab control
        // are read one at a time, as each is shown).
        for (QWidget* w : window->findChildren<QWidget*>())
            if (w->isVisibleTo(window))
                widgets.push_back(w);
        for (QWidget* w : widgets)
            Widget(name, w);
    }

private:
    static bool DansDialogueFichiers(const QWidget* w) {
        for (const QWidget* p = w; p != nullptr; p = p->parentWidget())
            if (qobject_cast<const QFileDialog*>(p) != nullptr)
                return true;
        return false;
    }

    void Cellules(const QString& where, const QAbstractItemModel* model, const QModelIndex& parent, int depth,
                  int only) {
        const int rows = std::min(model->rowCount(parent), 300);
        for (int r = 0; r < rows; ++r) {
            for (int c = 0; c < model->columnCount(parent); ++c) {
                const QModelIndex i = model->index(r, c, parent);
                if (only >= 0 && c != only)
                    continue;
                Ajoute(where + QStringLiteral(" (case)"), i.data(Qt::DisplayRole).toString());
                Ajoute(where + QStringLiteral(" (bulle de case)"), i.data(Qt::ToolTipRole).toString());
                if (c == 0 && depth < 4 && model->hasChildren(i))
                    Cellules(where, model, i, depth + 1, only);
            }
        }
    }

    void Widget(const QString& window, QWidget* w) {
        const QString where = window + QStringLiteral(" / ") +
                              (w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName());
        Ajoute(where + QStringLiteral(" (bulle)"), w->toolTip());
        Ajoute(where + QStringLiteral(" (statut)"), w->statusTip());
        Ajoute(where + QStringLiteral(" (aide)"), w->whatsThis());
        Actions(where, w->actions());
        if (auto* l = qobject_cast<QLabel*>(w))
            Ajoute(where, l->text());
        if (auto* b = qobject_cast<QAbstractButton*>(w))
            Ajoute(where, b->text());
        if (auto* t = qobject_cast<QToolButton*>(w); t != nullptr && t->menu() != nullptr)
            Actions(where, t->menu()->actions());
        if (auto* g = qobject_cast<QGroupBox*>(w))
            Ajoute(where, g->title());
        if (auto* tabs = qobject_cast<QTabWidget*>(w)) {
            for (int i = 0; i < tabs->count(); ++i) {
                Ajoute(where + QStringLiteral(" (onglet)"), tabs->tabText(i));
                Ajoute(where + QStringLiteral(" (bulle d'onglet)"), tabs->tabToolTip(i));
            }
        }
        if (auto* bar = qobject_cast<QTabBar*>(w))
            for (int i = 0; i < bar->count(); ++i)
                Ajoute(where + QStringLiteral(" (onglet)"), bar->tabText(i));
        // The folder list of a file dialog shows paths: the user's, not the program's.
        if (auto* combo = qobject_cast<QComboBox*>(w); combo != nullptr && !(DansDialogueFichiers(w) && combo->objectName() == u"lookInCombo"))
            for (int i = 0; i < combo->count(); ++i)
                Ajoute(where + QStringLiteral(" (choix)"), combo->itemText(i));
        if (auto* e = qobject_cast<QLineEdit*>(w)) {
            Ajoute(where + QStringLiteral(" (invite)"), e->placeholderText());
            if (!edit_) {
                // The context menu of every edit is the toolkit's: one of them tells for all.
                edit_ = true;
                std::unique_ptr<QMenu> menu(e->createStandardContextMenu());
                Actions(where + QStringLiteral(" (menu contextuel)"), menu->actions());
            }
        }
        if (auto* s = qobject_cast<QAbstractSpinBox*>(w))
            Ajoute(where + QStringLiteral(" (valeur spéciale)"), s->specialValueText());
        if (auto* s = qobject_cast<QSpinBox*>(w)) {
            Ajoute(where, s->prefix());
            Ajoute(where, s->suffix());
        }
        if (auto* m = qobject_cast<QPlainTextEdit*>(w))
            Ajoute(where, m->toPlainText());
        if (auto* m = qobject_cast<QTextEdit*>(w))
            Ajoute(where, m->toPlainText());
        if (auto* box = qobject_cast<QMessageBox*>(w)) {
            Ajoute(where, box->informativeText());
            Ajoute(where, box->detailedText());
        }
        if (auto* bar = qobject_cast<QMenuBar*>(w))
            Actions(where, bar->actions());
        if (auto* menu = qobject_cast<QMenu*>(w))
            Actions(where, menu->actions());
        // A file dialog's lists show the user's files: only the kind of each (its third column) is the
        // program's word; the side bar's places are the user's.
        if (auto* view = qobject_cast<QAbstractItemView*>(w)) {
            if (!DansDialogueFichiers(w))
                Modele(where, view->model());
            else if (view->objectName() != u"sidebar")
                Modele(where, view->model(), 2, view->rootIndex());
        }
    }

    std::vector<Texte>& out_;
    std::set<const QAction*> seenActions_;
    bool edit_ = false;
};

// The texts of one window.
inline std::vector<Texte> TextesDe(QWidget* window) {
    std::vector<Texte> texts;
    Collecteur(texts).Fenetre(window);
    return texts;
}

}  // namespace window_texts
