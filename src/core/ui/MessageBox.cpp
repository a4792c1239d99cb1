#include "MessageBox.h"

#include "core/InstallSettings.h"
#include "core/TextIds.h"
#include "core/Texts.h"

#include <QMessageBox>
#include <QPushButton>

namespace lumiro::ui {

QString tituloAplicacao()
{
    return QStringLiteral("Lumiro v.") + programVersion();
}

void mostraMensagem(QWidget* parent, const QString& text, MessageKind kind, int languageOffset)
{
    QMessageBox box(parent);
    box.setWindowTitle(tituloAplicacao());
    box.setText(text);
    switch (kind) {
    case MessageKind::Error: box.setIcon(QMessageBox::Critical); break;
    case MessageKind::Warning: box.setIcon(QMessageBox::Warning); break;
    case MessageKind::Information: box.setIcon(QMessageBox::Information); break;
    case MessageKind::Question: box.setIcon(QMessageBox::Question); break;
    case MessageKind::Plain: box.setIcon(QMessageBox::NoIcon); break;
    }
    // Button captions come from the text table: Qt has no European Portuguese
    // translation of its own buttons.
    if (kind == MessageKind::Question) {
        box.addButton(texto(txt::Sim, languageOffset), QMessageBox::YesRole);
        box.addButton(texto(txt::Nao, languageOffset), QMessageBox::NoRole);
    } else {
        box.addButton(texto(txt::Ok, languageOffset), QMessageBox::AcceptRole);
    }
    box.exec();
}

bool pergunta(QWidget* parent, const QString& text, int languageOffset, bool defaultNo)
{
    QMessageBox box(parent);
    box.setWindowTitle(tituloAplicacao());
    box.setIcon(QMessageBox::Question);
    box.setText(text);
    QPushButton* yes = box.addButton(texto(txt::Sim, languageOffset), QMessageBox::YesRole);
    QPushButton* no = box.addButton(texto(txt::Nao, languageOffset), QMessageBox::NoRole);
    box.setDefaultButton(defaultNo ? no : yes);
    box.setEscapeButton(no);
    box.exec();
    return box.clickedButton() == yes;
}

int mensagemBotoes(QWidget* parent, const QString& prompt, const std::array<QString, 3>& captions)
{
    QMessageBox box(parent);
    box.setWindowTitle(QStringLiteral("Repartição de Valores"));
    box.setIcon(QMessageBox::Question);
    box.setText(prompt);
    QPushButton* first = box.addButton(captions[0], QMessageBox::AcceptRole);
    QPushButton* second = box.addButton(captions[1], QMessageBox::AcceptRole);
    box.addButton(captions[2], QMessageBox::RejectRole);
    box.setDefaultButton(first);
    // No close button: one of the three must be chosen.
    box.setWindowFlag(Qt::WindowCloseButtonHint, false);
    do {
        box.exec();
    } while (!box.clickedButton());
    if (box.clickedButton() == first)
        return 3;
    if (box.clickedButton() == second)
        return 4;
    return 5;
}

} // namespace lumiro::ui
