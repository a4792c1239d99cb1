#pragma once

#include "core/MessageKind.h"

#include <QString>

#include <array>

class QWidget;

namespace lumiro::ui {

// "Lumiro v.2.11.3": the title of every message box.
QString tituloAplicacao();

// The standard message box of every window.
void mostraMensagem(QWidget* parent, const QString& text, MessageKind kind, int languageOffset = 0);

// A yes/no question with the application title; returns true for "Sim".
// `defaultNo` makes "Não" the default button (deletions).
bool pergunta(QWidget* parent, const QString& text, int languageOffset = 0, bool defaultNo = false);

// Three buttons with captions chosen by the caller; returns 3, 4 or 5 for the
// first, second and third button (the box cannot be closed otherwise).
int mensagemBotoes(QWidget* parent, const QString& prompt, const std::array<QString, 3>& captions);

} // namespace lumiro::ui
