/*
 * Runs the rights window: a combo of user names, a rights grid, and save and exit buttons. reset
 * rereads the names and clears code_. Choosing a name locks the combo, resolves the name to a code
 * and fills the grid with that user's rights. save asks for confirmation, writes the grid through
 * AccessRights::save, and resets on success. code_ links a choice to a save, and while it is empty
 * there is nothing to save.
 */
#include "AccessWindow.h"

#include "core/TextIds.h"
#include "core/db/DbError.h"
#include "core/ui/ErrorReporter.h"
#include "core/ui/MessageBox.h"
#include "core/ui/RecordWindow.h"
#include "shell/Users.h"
#include "shell/ui/RightsGrid.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace lumiro::shell::ui {

namespace {
// Shown as stored, with their trailing blank.
const char* const kTabelaVazia = "Tabela Vazia! ";
const char* const kUtilizadorInexistente = "Utilizador inexistente! ";
} // namespace

AccessWindow::AccessWindow(Session& session, QWidget* parent)
    : QDialog(parent)
    , session_(session)
{
    setObjectName(QStringLiteral("frmAcessos"));
    setWindowTitle(session.text(txt::Acessos));
    const int lang = session.languageOffset;

    users_ = new QComboBox(this);
    users_->setObjectName(QStringLiteral("cmbUtilizador"));
    users_->setMinimumWidth(240);
    grid_ = new RightsGrid({texto(txt::Descricao_14421, lang), texto(txt::Consultar, lang), texto(txt::Alterar, lang),
                            texto(txt::Inserir, lang), texto(txt::Eliminar, lang)},
                           127, 73, this);
    grid_->setObjectName(QStringLiteral("QUADRO1"));
    auto* save = new QPushButton(texto(txt::Gravar, lang), this);
    save->setObjectName(QStringLiteral("Gravar"));
    auto* exit = new QPushButton(texto(txt::Sair, lang), this);
    exit->setObjectName(QStringLiteral("Sair"));
    // Neither button is auto-default, so pressing Enter does not trigger save or exit.
    save->setAutoDefault(false);
    exit->setAutoDefault(false);

    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(texto(txt::Utilizador, lang), this));
    top->addWidget(users_, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(save);
    buttons->addWidget(exit);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(grid_, 1);
    layout->addLayout(buttons);
    resize(520, 520);

    connect(save, &QPushButton::clicked, this, &AccessWindow::save);
    connect(exit, &QPushButton::clicked, this, &QDialog::reject);
    // activated fires only when the user picks an item, not when the code sets the index.
    connect(users_, qOverload<int>(&QComboBox::activated), this, &AccessWindow::userChosen);
    reset();
}

void AccessWindow::reset()
{
    code_.clear();
    grid_->clearRows();
    const QSignalBlocker block(users_);
    users_->clear();
    users_->addItems(AccessRights::userNames(session_.db()));
    // Index -1 leaves no user chosen, so the grid stays empty until a name is picked.
    users_->setCurrentIndex(-1);
    users_->setEnabled(true);
    users_->setFocus();
}

void AccessWindow::userChosen(int index)
{
    grid_->clearRows();
    code_.clear();
    const QString name = users_->itemText(index);
    // An index of -1 gives an empty item text, and both cases leave an empty grid and no code.
    if (index < 0 || name.isEmpty())
        return;
    // The combo stays disabled until a reset, which only a successful save or one of the warnings
    // below brings.
    users_->setEnabled(false);
    // The table is counted again when a user is chosen; if it has emptied since the list was read,
    // the warning is shown and the window starts over.
    if (session_.db().scalar(QStringLiteral("SELECT COUNT(*) FROM TUtilizador")).toInt() == 0) {
        lumiro::ui::mostraMensagem(this, QString::fromUtf8(kTabelaVazia), MessageKind::Warning,
                                   session_.languageOffset);
        reset();
        return;
    }
    const auto code = AccessRights::codeOfName(session_.db(), name);
    // A name deleted or renamed since the list was read gives the missing-user warning.
    if (!code) {
        lumiro::ui::mostraMensagem(this, QString::fromUtf8(kUtilizadorInexistente), MessageKind::Warning,
                                   session_.languageOffset);
        reset();
        return;
    }
    code_ = *code;
    grid_->setRows(UserRecord::rightsOf(session_.db(), code_));
}

void AccessWindow::save()
{
    if (code_.isEmpty())
        return;
    if (!lumiro::ui::confirms(this, session_, records::Confirmation::Alter))
        return;
    try {
        // A refusal keeps the grid and the locked combo, so the marks stay on screen.
        if (const records::Refusal r = AccessRights::save(session_, code_, grid_->rows())) {
            lumiro::ui::mostraMensagem(this, session_, r.textId, MessageKind::Warning);
            return;
        }
    } catch (const db::DbError& e) {
        // Database errors are reported under this context name, and the window's state stays as it
        // was.
        lumiro::ui::trataErro(this, session_, QStringLiteral("GravarAcessos"), e);
        return;
    }
    reset();
}

} // namespace lumiro::shell::ui
