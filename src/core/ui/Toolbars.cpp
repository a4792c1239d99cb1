/*
 * Builds toolbar commands with captions right-justified by leading blanks to a common length.
 * addCommands pads all the captions first, then adds one action per caption in order, naming each
 * one from objectNames.
 */
#include "Toolbars.h"

#include <QAction>
#include <QToolBar>

namespace lumiro::ui {

QStringList paddedCaptions(const QStringList& captions)
{
    qsizetype longest = 0;
    for (const QString& c : captions)
        longest = std::max(longest, c.size());
    QStringList out;
    for (const QString& c : captions)
        out << c.rightJustified(longest + 2, QLatin1Char(' '));
    return out;
}

std::vector<QAction*> addCommands(QToolBar* bar, const QStringList& captions, const QStringList& objectNames)
{
    std::vector<QAction*> out;
    const QStringList padded = paddedCaptions(captions);
    for (qsizetype i = 0; i < padded.size(); ++i) {
        QAction* a = bar->addAction(padded[i]);
        // value() yields an empty name when objectNames is shorter than captions.
        a->setObjectName(objectNames.value(i));
        out.push_back(a);
    }
    return out;
}

} // namespace lumiro::ui
