/*
 * Builds the common layout of the shell's small save dialogs and the hidden-typing boxes they use.
 * The layout is a vertical stack set on the dialog: the optional wrapped introduction, then a form
 * whose labels are looked up in the session's texts by id. Below them, Gravar and Sair are pushed
 * to the right by a stretch.
 */
#include "SaveDialog.h"

#include "core/TextIds.h"

#include <QDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace lumiro::shell::ui {

void layOutSaveDialog(QDialog* dialog, const Session& session, int introText,
                      std::initializer_list<std::pair<int, QWidget*>> rows, std::function<void()> save)
{
    auto* layout = new QVBoxLayout(dialog);
    if (introText != 0) {
        auto* intro = new QLabel(session.text(introText), dialog);
        intro->setWordWrap(true);
        layout->addWidget(intro);
    }
    auto* form = new QFormLayout;
    // Rows appear in the order given.
    for (const auto& [label, box] : rows)
        form->addRow(session.text(label), box);
    layout->addLayout(form);

    auto* saveButton = new QPushButton(session.text(txt::Gravar), dialog);
    saveButton->setObjectName(QStringLiteral("btnGravar"));
    auto* exit = new QPushButton(session.text(txt::Sair), dialog);
    exit->setObjectName(QStringLiteral("btnSair"));
    saveButton->setAutoDefault(false);
    exit->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(saveButton);
    buttons->addWidget(exit);
    layout->addLayout(buttons);

    // With the dialog as context, the connection ends when the dialog is destroyed. `save` is
    // moved into the connection.
    QObject::connect(saveButton, &QPushButton::clicked, dialog, std::move(save));
    QObject::connect(exit, &QPushButton::clicked, dialog, &QDialog::reject);
}

QLineEdit* passwordBox(QWidget* parent, const char* name)
{
    auto* box = new QLineEdit(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setEchoMode(QLineEdit::Password);
    return box;
}

} // namespace lumiro::shell::ui
