#pragma once

#include <QStringList>

#include <vector>

class QAction;
class QToolBar;

namespace lumiro::ui {

// Toolbar captions padded on the left with blanks to the length of the
// longest plus two, so that the buttons of one toolbar are equally wide.
QStringList paddedCaptions(const QStringList& captions);

// Adds one action per caption (padded as above) with the given object
// names; returns them in order.
std::vector<QAction*> addCommands(QToolBar* bar, const QStringList& captions, const QStringList& objectNames);

} // namespace lumiro::ui
