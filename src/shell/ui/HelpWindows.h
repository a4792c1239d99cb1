#pragma once

#include <QStringList>
#include <QWidget>

class QTextBrowser;

namespace lumiro::shell::ui {

// "Ajuda": a fixed list of help lines (the occurrences help "frmAjuda" and
// the bank-accounts help "frmAjudaContas"), beside the other windows.
class HelpListWindow : public QWidget {
    Q_OBJECT
public:
    HelpListWindow(const QString& name, const QString& caption, const QStringList& lines, QWidget* parent = nullptr);
};

// "Ajuda do Lumiro": the program's help pages, opened on their contents,
// with links between them and back and forward navigation.
class HelpWindow : public QWidget {
    Q_OBJECT
public:
    HelpWindow(const QString& caption, int languageOffset, QWidget* parent = nullptr);

    // The address of the contents page.
    static QUrl contentsPage();
    QTextBrowser* browser() const { return browser_; }

private:
    QTextBrowser* browser_ = nullptr;
};

} // namespace lumiro::shell::ui
