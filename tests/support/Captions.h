#pragma once

#include "core/Texts.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QSet>
#include <QStringList>
#include <QTabWidget>
#include <QWidget>

// What a window shows a Spanish user in Portuguese.
namespace lumiro::test {

// The Portuguese texts of the table whose Spanish text differs.
inline const QSet<QString>& portugueseOnlyTexts()
{
    static const QSet<QString> texts = [] {
        QSet<QString> out;
        const TextTable& table = TextTable::instance();
        for (int id = 10002; id < 20000; ++id)
            if (table.contains(id) && table.contains(id + kSpanishOffset)
                && table.get(id).trimmed() != table.get(id + kSpanishOffset).trimmed())
                out.insert(table.get(id).trimmed());
        return out;
    }();
    return texts;
}

// Every caption of `window` and its children (window title, labels, buttons,
// frames, tabs, actions, tooltips, combo items and grid headers) that is a
// Portuguese text of the table, with its accelerator: what a window built for
// a Spanish user shows in the wrong language.
inline QStringList portugueseCaptions(QWidget* window)
{
    QStringList captions{window->windowTitle()};
    QList<QWidget*> widgets = window->findChildren<QWidget*>();
    widgets.prepend(window);
    for (QWidget* w : widgets) {
        captions << w->toolTip();
        for (const QAction* a : w->actions())
            captions << a->text() << a->toolTip();
        if (const auto* l = qobject_cast<QLabel*>(w))
            captions << l->text();
        if (const auto* b = qobject_cast<QAbstractButton*>(w))
            captions << b->text();
        if (const auto* g = qobject_cast<QGroupBox*>(w))
            captions << g->title();
        if (const auto* t = qobject_cast<QTabWidget*>(w))
            for (int i = 0; i < t->count(); ++i)
                captions << t->tabText(i);
        if (const auto* c = qobject_cast<QComboBox*>(w))
            for (int i = 0; i < c->count(); ++i)
                captions << c->itemText(i);
        if (const auto* v = qobject_cast<QAbstractItemView*>(w); v && v->model())
            for (int c = 0; c < v->model()->columnCount(); ++c)
                captions << v->model()->headerData(c, Qt::Horizontal).toString();
    }
    QStringList portuguese;
    for (const QString& caption : captions) {
        const QString plain = QString(caption).remove(QLatin1Char('&')).trimmed();
        if (!plain.isEmpty()
            && (portugueseOnlyTexts().contains(plain) || portugueseOnlyTexts().contains(caption.trimmed()))
            && !portuguese.contains(caption))
            portuguese << caption;
    }
    return portuguese;
}

} // namespace lumiro::test
