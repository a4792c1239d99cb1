#pragma once

#include "core/Session.h"

#include <QDialog>

class QLabel;

namespace lumiro::shell::ui {

// "Informações": the program's version, where the main database lives and
// its size, the managing company and the maker with a link to its web site.
class AboutWindow : public QDialog {
    Q_OBJECT
public:
    explicit AboutWindow(Session& session, QWidget* parent = nullptr);

    // The link's look: black at rest, blue and underlined under the mouse,
    // red while a button is pressed on it.
    enum class LinkState { Rest, Hover, Pressed };
    LinkState linkState() const { return linkState_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setLinkState(LinkState state);

    Session& session_;
    QLabel* webSite_ = nullptr;
    LinkState linkState_ = LinkState::Rest;
};

} // namespace lumiro::shell::ui
