/*
 * Provides the form for one user record, built on RecordWindow, which drives the modes and calls
 * these overrides. boxes_ ties each entry control to a UserData field in both directions.
 * showKey() writes a loaded record into the controls, and checkSave() and writeRecord() read them
 * back for UserRecord to validate and store. The rights grid holds the stored user's rights or the
 * keys for a new user, and choosing a profile rewrites its marks. stored_ keeps the loaded record,
 * which applyEnabling() checks for the built-in user. storedCode_ keeps the code the window was
 * opened with, and it goes to validation and writing alongside the edited data.
 */
#include "UserWindow.h"

#include "core/TextIds.h"
#include "shell/ui/RightsGrid.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

namespace lumiro::shell::ui {

using lumiro::ui::named;
using lumiro::ui::textBox;

// storedCode_ keeps the opening code apart from the code box, which may be edited.
UserWindow::UserWindow(Session& session, records::Mode mode, const QString& code, QWidget* parent)
    : RecordWindow(session, mode,
                   {.objectName = QStringLiteral("frmUtilizador"),
                    .captionText = txt::Utilizador,
                    .modeCaptions = {txt::InserirUtilizador, txt::AlterarUtilizador, txt::EliminarUtilizador,
                                     txt::ConsultarUtilizador},
                    .browsing = false,
                    .missingText = txt::RegistoInexistente,
                    .escapeCloses = true,
                    .openLocation = QStringLiteral("1303"),
                    .saveLocation = QStringLiteral("821"),
                    .removeLocation = QStringLiteral("821"),
                    .cancelLocation = QStringLiteral("821")},
                   parent)
    , storedCode_(code)
{
    const auto t = [&session](int id) { return session.text(id); };
    code_ = named(new QLineEdit(this), QStringLiteral("mkbCodigo"));
    // The mask takes up to two digits and shows '_' for unfilled positions.
    code_->setInputMask(QStringLiteral("00;_"));
    code_->setMaximumWidth(60);
    name_ = textBox(this, QStringLiteral("txtNome"), 0);
    password_ = textBox(this, QStringLiteral("txtSenha"), 0);
    confirmation_ = textBox(this, QStringLiteral("txtContraSenha"), 0);
    // The password and its confirmation are both masked while typed.
    for (QLineEdit* box : {password_, confirmation_})
        box->setEchoMode(QLineEdit::Password);
    profile_ = named(new QComboBox(this), QStringLiteral("cmbPerfil"));
    // UserRecord supplies the captions in the session's language. Combo index i stands for level i
    // + 1, as the binding below reads it.
    profile_->addItems(UserRecord::profileCaptions(session.languageOffset));
    ativo_ = named(new QCheckBox(t(txt::Ativo), this), QStringLiteral("ckAtivo"));
    lmMais_ = named(new QCheckBox(t(txt::PermitirAcessoAoModuloLM), this), QStringLiteral("chkLMMais"));
    geraMov_ = named(new QCheckBox(t(txt::PermitirGerarMovimentosBancariosAo), this), QStringLiteral("ChkGeraMovBancario"));
    online_ = named(new QCheckBox(t(txt::PermitirAcessoAoExportadorParaInternet), this), QStringLiteral("CkLumiroOnline"));
    portuguese_ = named(new QRadioButton(QStringLiteral("português"), this), QStringLiteral("optLingua0"));
    spanish_ = named(new QRadioButton(QStringLiteral("español"), this), QStringLiteral("optLingua1"));
    auto* languages = new QButtonGroup(this);
    languages->addButton(portuguese_);
    languages->addButton(spanish_);
    grid_ = new RightsGrid({t(txt::Descricao_10696), t(txt::Consultar), t(txt::Alterar), t(txt::Inserir), t(txt::Eliminar)},
                           127, 67, this);
    grid_->setObjectName(QStringLiteral("QUADRO1"));

    auto* fields = new QGridLayout;
    fields->addWidget(new QLabel(t(txt::Codigo_10403), this), 0, 0);
    fields->addWidget(code_, 0, 1);
    fields->addWidget(new QLabel(t(txt::Nome), this), 1, 0);
    fields->addWidget(name_, 1, 1, 1, 3);
    fields->addWidget(new QLabel(t(txt::Senha), this), 2, 0);
    fields->addWidget(password_, 2, 1);
    fields->addWidget(new QLabel(t(txt::ContraSenha), this), 2, 2);
    fields->addWidget(confirmation_, 2, 3);
    fields->addWidget(new QLabel(t(txt::Perfil), this), 3, 0);
    fields->addWidget(profile_, 3, 1, 1, 3);
    auto* languageBox = new QGroupBox(t(txt::Lingua), this);
    auto* languageLayout = new QHBoxLayout(languageBox);
    languageLayout->addWidget(portuguese_);
    languageLayout->addWidget(spanish_);
    fields->addWidget(languageBox, 4, 0, 1, 2);
    fields->addWidget(ativo_, 4, 2, 1, 2);
    fields->addWidget(lmMais_, 5, 0, 1, 4);
    fields->addWidget(geraMov_, 6, 0, 1, 4);
    fields->addWidget(online_, 7, 0, 1, 4);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(commandRow());
    layout->addLayout(fields);
    layout->addWidget(grid_, 1);
    resize(520, 560);

    // The code is normalised when read, the same way checkRemove() and removeRecord() normalise
    // it, so validation, writing and removal see one form of the key.
    boxes_.add([this](UserData& u) { u.code = UserRecord::normaliseCode(code_->text()); },
               [this](const UserData& u) { code_->setText(u.code); });
    boxes_.text(name_, &UserData::name);
    // Index 0..4 maps to level 1..5, e.g. level 3 selects index 2. A stored level outside 1..5
    // leaves no profile selected, and reading with nothing selected gives level 0.
    boxes_.add([this](UserData& u) { u.level = profile_->currentIndex() + 1; },
               [this](const UserData& u) { profile_->setCurrentIndex(u.level >= 1 && u.level <= 5 ? u.level - 1 : -1); });
    // Reading stores "PT" when Portuguese is checked and "ES" otherwise. Writing checks Spanish
    // for any value other than "PT".
    boxes_.add([this](UserData& u) { u.language = portuguese_->isChecked() ? QStringLiteral("PT") : QStringLiteral("ES"); },
               [this](const UserData& u) { (u.language == QLatin1String("PT") ? portuguese_ : spanish_)->setChecked(true); });
    boxes_.check(ativo_, &UserData::ativo);
    boxes_.check(lmMais_, &UserData::lmMais);
    boxes_.check(geraMov_, &UserData::geraMovBancario);
    boxes_.check(online_, &UserData::lumiroOnline);
    bind(UserField::Codigo, code_);
    bind(UserField::Senha, password_);
    setHomeField(UserField::Codigo);

    connect(profile_, qOverload<int>(&QComboBox::activated), this, &UserWindow::profileChosen);
    // lmMais_ follows ativo_: activating the user checks it and deactivating clears it.
    // clearForm() blocks this while it sets ativo_.
    connect(ativo_, &QCheckBox::toggled, lmMais_, &QCheckBox::setChecked);
    start({code}, code);
}

bool UserWindow::showKey(const QString& key)
{
    // With no user under the key, stored_ becomes empty and false is returned, so applyEnabling()
    // no longer locks the built-in user's controls.
    stored_ = UserRecord::load(session_.db(), key);
    if (!stored_)
        return false;
    boxes_.write(*stored_);
    // A stored password is never shown: empty boxes keep it.
    password_->clear();
    confirmation_->clear();
    // The rights are read under the stored record's code, not the key passed in.
    grid_->setRows(UserRecord::rightsOf(session_.db(), stored_->code));
    return true;
}

void UserWindow::clearForm()
{
    for (QLineEdit* box : {code_, name_, password_, confirmation_})
        box->clear();
    profile_->setCurrentIndex(-1);
    geraMov_->setChecked(false);
    // Only a new user starts active. The blocker keeps the toggle from checking lmMais_, which is
    // then cleared.
    if (mode() == records::Mode::Insert) {
        const QSignalBlocker block(ativo_);
        ativo_->setChecked(true);
    }
    lmMais_->setChecked(false);
    // The language choice survives from record to record; Portuguese is set only when neither
    // button is checked yet.
    if (!portuguese_->isChecked() && !spanish_->isChecked())
        portuguese_->setChecked(true);
}

void UserWindow::newRecord()
{
    clearForm();
    if (grid_->rowCount() == 0)
        grid_->setRows(UserRecord::keysForNewUser(session_.db()));
}

void UserWindow::applyEnabling()
{
    // Every control first follows editable(). For the built-in user, the password, confirmation,
    // active box, online box and language buttons keep that state.
    for (QWidget* w : std::initializer_list<QWidget*>{code_, name_, password_, confirmation_, profile_, geraMov_, ativo_,
                                                      lmMais_, online_, portuguese_, spanish_, grid_})
        w->setEnabled(editable());
    if (stored_ && UserRecord::isBuiltIn(*stored_))
        for (QWidget* w : std::initializer_list<QWidget*>{code_, name_, profile_, geraMov_, lmMais_, grid_})
            w->setEnabled(false);
}

// QComboBox::activated fires only on a user's choice, so setting the index in showKey() does not
// rewrite the grid. Index -1 means no profile.
void UserWindow::profileChosen(int index)
{
    if (index < 0)
        return;
    // The rows are copied, remarked for level index + 1 by applyProfile, and set back as a whole.
    std::vector<RightsGridRow> rows = grid_->rows();
    UserRecord::applyProfile(rows, index + 1);
    grid_->setRows(rows);
}

records::Refusal UserWindow::checkSave()
{
    // The password and confirmation are passed as typed, beside the data the boxes read.
    return UserRecord::validate(session_.db(), mode(), storedCode_, boxes_.read(), password_->text(),
                                confirmation_->text());
}

records::Result UserWindow::writeRecord()
{
    // Only the password is written; the confirmation matters only to checkSave(). The grid rows
    // are read at save time.
    return UserRecord::write(session_, mode(), storedCode_, boxes_.read(), password_->text(), grid_->rows());
}

records::Refusal UserWindow::checkRemove()
{
    // Removal uses the normalised code in the box, not storedCode_.
    return UserRecord::checkRemoval(session_.db(), UserRecord::normaliseCode(code_->text()));
}

records::Result UserWindow::removeRecord()
{
    return UserRecord::remove(session_, UserRecord::normaliseCode(code_->text()));
}

} // namespace lumiro::shell::ui
