#pragma once

#include "core/MessageKind.h"

#include <QString>

#include <array>

class QWidget;

namespace lumiro {
struct Session;
}

namespace lumiro::ui {

// Every message box of the program goes through the prompter in use. The
// program's own shows Qt message boxes; a test installs one that answers
// directly (tests/support/WidgetTest.h).
class Prompter {
public:
    virtual ~Prompter() = default;
    virtual void show(QWidget* parent, const QString& text, MessageKind kind, int languageOffset) = 0;
    // The same under a title of its own (a device's message names the
    // product alone); by default as show().
    virtual void showTitled(QWidget* parent, const QString& title, const QString& text, MessageKind kind,
                            int languageOffset)
    {
        (void)title;
        show(parent, text, kind, languageOffset);
    }
    // True for "Sim".
    virtual bool ask(QWidget* parent, const QString& text, int languageOffset, bool defaultNo) = 0;
    // A box of `kind` with "Ok" and "Cancelar"; true for "Ok".
    virtual bool okCancel(QWidget* parent, const QString& text, MessageKind kind, int languageOffset) = 0;
    // The button chosen: 0, 1 or 2.
    virtual int choose(QWidget* parent, const QString& title, const QString& prompt,
                       const std::array<QString, 3>& captions) = 0;
};
// Installs a prompter (null: the Qt message boxes again); returns the one
// it replaces.
Prompter* setPrompter(Prompter* prompter);
// The Qt message boxes.
Prompter& qtPrompter();

// "Lumiro v.2.11.3": the title of every message box.
QString tituloAplicacao();

// The standard message box of every window.
void mostraMensagem(QWidget* parent, const QString& text, MessageKind kind, int languageOffset = 0);
// The same for a text of the table, in the user's language.
void mostraMensagem(QWidget* parent, const Session& session, int textId, MessageKind kind);

// The standard message box under the product's name alone ("Lumiro").
void mostraMensagemProduto(QWidget* parent, const QString& text, MessageKind kind, int languageOffset = 0);

// A yes/no question with the application title; returns true for "Sim".
// `defaultNo` makes "Não" the default button (deletions).
bool pergunta(QWidget* parent, const QString& text, int languageOffset = 0, bool defaultNo = false);

// A box of `kind` with the buttons "Ok" and "Cancelar" and the application
// title; returns true for "Ok" (closing the box cancels).
bool confirmaOkCancelar(QWidget* parent, const QString& text, MessageKind kind, int languageOffset = 0);

// Three buttons with captions chosen by the caller; returns 3, 4 or 5 for the
// first, second and third button (the box cannot be closed otherwise).
int mensagemBotoes(QWidget* parent, const QString& prompt, const std::array<QString, 3>& captions,
                   int languageOffset = 0);

} // namespace lumiro::ui
