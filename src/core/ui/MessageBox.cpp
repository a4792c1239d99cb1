/*
 * Shows the program's message boxes through one replaceable Prompter. Each free function goes
 * through current(), which starts as the QtPrompter and can be swapped with setPrompter; a null
 * pointer puts the Qt prompter back. QtPrompter builds a modal QMessageBox on the stack for each
 * call. Its button captions come from the text table for the given language offset, and fitTitle
 * widens the box.
 */
#include "MessageBox.h"

#include "core/InstallSettings.h"
#include "core/Session.h"
#include "core/TextIds.h"
#include "core/Texts.h"
#include "core/ui/ScreenFit.h"

#include <QGridLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QSpacerItem>

namespace lumiro::ui {

QString tituloAplicacao()
{
    // The title is the product name followed by programVersion().
    return QStringLiteral("Lumiro v.") + programVersion();
}

namespace {

// Plain, and any value not listed, falls through to NoIcon.
QMessageBox::Icon icon(MessageKind kind)
{
    switch (kind) {
    case MessageKind::Error: return QMessageBox::Critical;
    case MessageKind::Warning: return QMessageBox::Warning;
    case MessageKind::Information: return QMessageBox::Information;
    case MessageKind::Question: return QMessageBox::Question;
    case MessageKind::Plain: break;
    }
    return QMessageBox::NoIcon;
}

// Space for the whole title: the box is sized by its text, and a short
// text leaves the window system's title bar (its icon and buttons beside
// the title) too narrow for "Lumiro v.2.11.3". The room is a spacer below
// the buttons, which the box's own sizing keeps.
void fitTitle(QMessageBox& box)
{
    const int width = titleWidth(box.windowTitle());
    // The spacer goes in a new row below the last, spanning every column; a layout that is not a
    // QGridLayout gets no spacer.
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout()))
        grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Fixed, QSizePolicy::Minimum), grid->rowCount(), 0, 1,
                      grid->columnCount());
}

class QtPrompter : public Prompter {
public:
    void show(QWidget* parent, const QString& text, MessageKind kind, int languageOffset) override
    {
        showTitled(parent, tituloAplicacao(), text, kind, languageOffset);
    }

    void showTitled(QWidget* parent, const QString& title, const QString& text, MessageKind kind,
                    int languageOffset) override
    {
        // exec() blocks until the box closes, and the box is destroyed when the method returns.
        QMessageBox box(parent);
        box.setWindowTitle(title);
        box.setText(text);
        box.setIcon(icon(kind));
        fitTitle(box);
        // Button captions come from the text table: Qt has no European
        // Portuguese translation of its own buttons.
        if (kind == MessageKind::Question) {
            box.addButton(texto(txt::Sim, languageOffset), QMessageBox::YesRole);
            box.addButton(texto(txt::Nao, languageOffset), QMessageBox::NoRole);
        } else {
            box.addButton(texto(txt::Ok, languageOffset), QMessageBox::AcceptRole);
        }
        box.exec();
    }

    bool ask(QWidget* parent, const QString& text, int languageOffset, bool defaultNo) override
    {
        QMessageBox box(parent);
        box.setWindowTitle(tituloAplicacao());
        box.setIcon(QMessageBox::Question);
        box.setText(text);
        fitTitle(box);
        QPushButton* yes = box.addButton(texto(txt::Sim, languageOffset), QMessageBox::YesRole);
        QPushButton* no = box.addButton(texto(txt::Nao, languageOffset), QMessageBox::NoRole);
        // defaultNo decides which button Enter presses, and Escape presses No; only a click on Sim
        // returns true.
        box.setDefaultButton(defaultNo ? no : yes);
        box.setEscapeButton(no);
        box.exec();
        return box.clickedButton() == yes;
    }

    bool okCancel(QWidget* parent, const QString& text, MessageKind kind, int languageOffset) override
    {
        QMessageBox box(parent);
        box.setWindowTitle(tituloAplicacao());
        box.setIcon(icon(kind));
        box.setText(text);
        fitTitle(box);
        QPushButton* ok = box.addButton(texto(txt::Ok, languageOffset), QMessageBox::AcceptRole);
        QPushButton* cancel = box.addButton(texto(txt::Cancelar, languageOffset), QMessageBox::RejectRole);
        // Enter means OK, while Escape or Cancelar returns false.
        box.setDefaultButton(ok);
        box.setEscapeButton(cancel);
        box.exec();
        return box.clickedButton() == ok;
    }

    int choose(QWidget* parent, const QString& title, const QString& prompt,
               const std::array<QString, 3>& captions) override
    {
        QMessageBox box(parent);
        box.setWindowTitle(title);
        box.setIcon(QMessageBox::Question);
        box.setText(prompt);
        fitTitle(box);
        QPushButton* first = box.addButton(captions[0], QMessageBox::AcceptRole);
        QPushButton* second = box.addButton(captions[1], QMessageBox::AcceptRole);
        box.addButton(captions[2], QMessageBox::RejectRole);
        box.setDefaultButton(first);
        // No close button: one of the three must be chosen.
        box.setWindowFlag(Qt::WindowCloseButtonHint, false);
        // exec() runs again whenever it returns with no button clicked, so the box cannot be left
        // without a choice.
        do {
            box.exec();
        } while (!box.clickedButton());
        // The result follows the button order: 0 for the first caption, 1 for the second, 2 for
        // the third.
        if (box.clickedButton() == first)
            return 0;
        return box.clickedButton() == second ? 1 : 2;
    }
};

Prompter*& current()
{
    // This static pointer is set to the Qt prompter on first use, and setPrompter writes through
    // the reference returned here.
    static Prompter* prompter = &qtPrompter();
    return prompter;
}

} // namespace

Prompter& qtPrompter()
{
    static QtPrompter prompter;
    return prompter;
}

Prompter* setPrompter(Prompter* prompter)
{
    Prompter* before = current();
    // The previous prompter is returned so that the caller can restore it afterwards.
    current() = prompter ? prompter : &qtPrompter();
    return before;
}

void mostraMensagem(QWidget* parent, const QString& text, MessageKind kind, int languageOffset)
{
    current()->show(parent, text, kind, languageOffset);
}

void mostraMensagemProduto(QWidget* parent, const QString& text, MessageKind kind, int languageOffset)
{
    // The title is the bare product name, without the version that tituloAplicacao adds.
    current()->showTitled(parent, QStringLiteral("Lumiro"), text, kind, languageOffset);
}

void mostraMensagem(QWidget* parent, const Session& session, int textId, MessageKind kind)
{
    mostraMensagem(parent, session.text(textId), kind, session.languageOffset);
}

bool pergunta(QWidget* parent, const QString& text, int languageOffset, bool defaultNo)
{
    return current()->ask(parent, text, languageOffset, defaultNo);
}

bool confirmaOkCancelar(QWidget* parent, const QString& text, MessageKind kind, int languageOffset)
{
    return current()->okCancel(parent, text, kind, languageOffset);
}

int mensagemBotoes(QWidget* parent, const QString& prompt, const std::array<QString, 3>& captions, int languageOffset)
{
    // 3 is added to the choice, so 0, 1 and 2 become 3, 4 and 5; picking the second button returns
    // 4. The title is always the text txt::ReparticaoDeValores_14415 in the given language.
    return 3 + current()->choose(parent, texto(txt::ReparticaoDeValores_14415, languageOffset), prompt, captions);
}

} // namespace lumiro::ui
