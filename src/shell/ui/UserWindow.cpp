#include "UserWindow.h"

#include "core/TextIds.h"
#include "core/db/DbError.h"
#include "core/ui/ErrorReporter.h"
#include "core/ui/MessageBox.h"
#include "core/ui/RecordWindow.h"
#include "shell/ui/RightsGrid.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QToolBar>
#include <QVBoxLayout>

namespace lumiro::shell::ui {

UserWindow::UserWindow(Session& session, UserRecord::Mode mode, const QString& code, QWidget* parent)
    : QDialog(parent)
    , session_(session)
    , mode_(mode)
    , storedCode_(code)
{
    setObjectName(QStringLiteral("frmUtilizador"));
    setWindowTitle(session.text(txt::Utilizador));
    const int lang = session.languageOffset;

    auto* bar = new QToolBar(this);
    bar->setObjectName(QStringLiteral("Manutencao"));
    const QStringList captions
        = paddedCaptions({texto(txt::Gravar, lang), texto(txt::Eliminar, lang), texto(txt::Limpar, lang)});
    save_ = bar->addAction(captions[0]);
    save_->setObjectName(QStringLiteral("Gravar"));
    delete_ = bar->addAction(captions[1]);
    delete_->setObjectName(QStringLiteral("Eliminar"));
    clear_ = bar->addAction(captions[2]);
    clear_->setObjectName(QStringLiteral("Limpar"));

    code_ = new QLineEdit(this);
    code_->setObjectName(QStringLiteral("mkbCodigo"));
    code_->setInputMask(QStringLiteral("00;_"));
    code_->setMaximumWidth(60);
    name_ = new QLineEdit(this);
    name_->setObjectName(QStringLiteral("txtNome"));
    password_ = new QLineEdit(this);
    password_->setObjectName(QStringLiteral("txtSenha"));
    password_->setEchoMode(QLineEdit::Password);
    confirmation_ = new QLineEdit(this);
    confirmation_->setObjectName(QStringLiteral("txtContraSenha"));
    confirmation_->setEchoMode(QLineEdit::Password);
    profile_ = new QComboBox(this);
    profile_->setObjectName(QStringLiteral("cmbPerfil"));
    profile_->addItems(UserRecord::profileCaptions(lang));
    ativo_ = new QCheckBox(QStringLiteral("Ativo"), this);
    ativo_->setObjectName(QStringLiteral("ckAtivo"));
    lmMais_ = new QCheckBox(texto(txt::PermitirAcessoAoModuloLM, lang), this);
    lmMais_->setObjectName(QStringLiteral("chkLMMais"));
    geraMov_ = new QCheckBox(texto(txt::PermitirGerarMovimentosBancariosAo, lang), this);
    geraMov_->setObjectName(QStringLiteral("ChkGeraMovBancario"));
    online_ = new QCheckBox(texto(txt::PermitirAcessoAoExportadorParaInternet, lang), this);
    online_->setObjectName(QStringLiteral("CkLumiroOnline"));
    portuguese_ = new QRadioButton(QStringLiteral("português"), this);
    portuguese_->setObjectName(QStringLiteral("optLingua0"));
    spanish_ = new QRadioButton(QStringLiteral("español"), this);
    spanish_->setObjectName(QStringLiteral("optLingua1"));
    auto* languages = new QButtonGroup(this);
    languages->addButton(portuguese_);
    languages->addButton(spanish_);
    grid_ = new RightsGrid({texto(txt::Descricao_10696, lang), texto(txt::Consultar, lang), texto(txt::Alterar, lang),
                            texto(txt::Inserir, lang), texto(txt::Eliminar, lang)},
                           127, 67, this);
    grid_->setObjectName(QStringLiteral("QUADRO1"));

    auto* fields = new QGridLayout;
    fields->addWidget(new QLabel(texto(txt::Codigo_10403, lang), this), 0, 0);
    fields->addWidget(code_, 0, 1);
    fields->addWidget(new QLabel(texto(txt::Nome, lang), this), 1, 0);
    fields->addWidget(name_, 1, 1, 1, 3);
    fields->addWidget(new QLabel(texto(txt::Senha, lang), this), 2, 0);
    fields->addWidget(password_, 2, 1);
    fields->addWidget(new QLabel(texto(txt::ContraSenha, lang), this), 2, 2);
    fields->addWidget(confirmation_, 2, 3);
    fields->addWidget(new QLabel(texto(txt::Perfil, lang), this), 3, 0);
    fields->addWidget(profile_, 3, 1, 1, 3);
    auto* languageBox = new QGroupBox(texto(txt::Lingua, lang), this);
    auto* languageLayout = new QHBoxLayout(languageBox);
    languageLayout->addWidget(portuguese_);
    languageLayout->addWidget(spanish_);
    fields->addWidget(languageBox, 4, 0, 1, 2);
    fields->addWidget(ativo_, 4, 2, 1, 2);
    fields->addWidget(lmMais_, 5, 0, 1, 4);
    fields->addWidget(geraMov_, 6, 0, 1, 4);
    fields->addWidget(online_, 7, 0, 1, 4);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(bar);
    layout->addLayout(fields);
    layout->addWidget(grid_, 1);
    resize(520, 560);

    connect(save_, &QAction::triggered, this, &UserWindow::save);
    connect(delete_, &QAction::triggered, this, &UserWindow::remove);
    connect(clear_, &QAction::triggered, this, &UserWindow::clearAsked);
    connect(profile_, qOverload<int>(&QComboBox::activated), this, &UserWindow::profileChosen);
    connect(ativo_, &QCheckBox::toggled, lmMais_, &QCheckBox::setChecked);

    if (mode_ == UserRecord::Mode::Insert) {
        setWindowTitle(session.text(txt::InserirUtilizador));
        clearForm();
        grid_->setRows(UserRecord::keysForNewUser(session.db()));
    } else {
        stored_ = UserRecord::load(session.db(), storedCode_);
        if (!stored_) {
            warn(txt::RegistoInexistente);
            clearForm();
        } else {
            showUser(*stored_);
            grid_->setRows(UserRecord::rightsOf(session.db(), stored_->code));
        }
    }
    applyMode();
}

void UserWindow::showUser(const UserData& user)
{
    code_->setText(user.code);
    name_->setText(user.name);
    // A stored password is never shown: empty boxes keep it.
    password_->clear();
    confirmation_->clear();
    {
        const QSignalBlocker block(ativo_);
        ativo_->setChecked(user.ativo);
    }
    lmMais_->setChecked(user.lmMais);
    online_->setChecked(user.lumiroOnline);
    geraMov_->setChecked(user.geraMovBancario);
    profile_->setCurrentIndex(user.level >= 1 && user.level <= 5 ? user.level - 1 : -1);
    (user.language == QLatin1String("PT") ? portuguese_ : spanish_)->setChecked(true);
    protectBuiltIn(UserRecord::isBuiltIn(user));
}

void UserWindow::clearForm()
{
    code_->clear();
    name_->clear();
    password_->clear();
    confirmation_->clear();
    profile_->setCurrentIndex(-1);
    geraMov_->setChecked(false);
    {
        const QSignalBlocker block(ativo_);
        if (mode_ == UserRecord::Mode::Insert)
            ativo_->setChecked(true);
    }
    lmMais_->setChecked(false);
    if (!portuguese_->isChecked() && !spanish_->isChecked())
        portuguese_->setChecked(true);
}

void UserWindow::protectBuiltIn(bool builtIn)
{
    for (QWidget* w : std::initializer_list<QWidget*>{code_, name_, profile_, geraMov_, lmMais_, grid_})
        w->setEnabled(!builtIn);
}

void UserWindow::applyMode()
{
    const bool editable = mode_ == UserRecord::Mode::Insert || mode_ == UserRecord::Mode::Alter;
    if (mode_ == UserRecord::Mode::Alter)
        setWindowTitle(session_.text(txt::AlterarUtilizador));
    else if (mode_ == UserRecord::Mode::Delete)
        setWindowTitle(session_.text(txt::EliminarUtilizador));
    else if (mode_ == UserRecord::Mode::Consult)
        setWindowTitle(session_.text(txt::ConsultarUtilizador));
    if (!editable) {
        for (QWidget* w : std::initializer_list<QWidget*>{code_, name_, password_, confirmation_, profile_, geraMov_,
                                                          ativo_, lmMais_, online_, portuguese_, spanish_, grid_})
            w->setEnabled(false);
    }
    save_->setEnabled(editable);
    clear_->setEnabled(editable);
    delete_->setEnabled(mode_ == UserRecord::Mode::Delete);
}

UserData UserWindow::formData() const
{
    UserData u;
    u.code = UserRecord::normaliseCode(code_->text());
    u.name = name_->text();
    u.level = profile_->currentIndex() + 1;
    u.language = portuguese_->isChecked() ? QStringLiteral("PT") : QStringLiteral("ES");
    u.ativo = ativo_->isChecked();
    u.lmMais = lmMais_->isChecked();
    u.geraMovBancario = geraMov_->isChecked();
    u.lumiroOnline = online_->isChecked();
    return u;
}

void UserWindow::warn(int textId)
{
    lumiro::ui::mostraMensagem(this, session_.text(textId), MessageKind::Warning, session_.languageOffset);
}

void UserWindow::profileChosen(int index)
{
    if (index < 0)
        return;
    std::vector<RightsGridRow> rows = grid_->rows();
    UserRecord::applyProfile(rows, index + 1);
    grid_->setRows(rows);
}

void UserWindow::save()
{
    const UserData user = formData();
    const int refusal = UserRecord::validate(session_.db(), mode_, storedCode_, user, password_->text(),
                                             confirmation_->text());
    if (refusal != 0) {
        warn(refusal);
        (refusal == txt::SenhaErrada ? password_ : code_)->setFocus();
        return;
    }
    if (mode_ == UserRecord::Mode::Alter && !lumiro::ui::confirms(this, session_, records::Confirmation::Alter))
        return;
    if (mode_ == UserRecord::Mode::Insert && !lumiro::ui::confirms(this, session_, records::Confirmation::Insert))
        return;
    try {
        UserRecord::write(session_, mode_, storedCode_, user, password_->text(), grid_->rows());
    } catch (const db::DbError& e) {
        lumiro::ui::trataErro(this, session_, QStringLiteral("GravarUtilizador"), e);
        return;
    }
    if (mode_ == UserRecord::Mode::Alter) {
        accept();
        return;
    }
    emit inserted();
    clearForm();
    code_->setFocus();
}

void UserWindow::remove()
{
    const QString code = UserRecord::normaliseCode(code_->text());
    if (const auto user = UserRecord::load(session_.db(), code); user && UserRecord::isBuiltIn(*user)) {
        warn(txt::OUtilizadorQuelbarNaoPodeSer);
        return;
    }
    if (!lumiro::ui::confirms(this, session_, records::Confirmation::Delete))
        return;
    int refusal = 0;
    try {
        refusal = UserRecord::remove(session_.db(), code);
    } catch (const db::DbError& e) {
        lumiro::ui::trataErro(this, session_, QStringLiteral("EliminarUtilizador"), e);
        return;
    }
    if (refusal != 0) {
        warn(refusal);
        return;
    }
    accept();
}

void UserWindow::clearAsked()
{
    if (!lumiro::ui::confirms(this, session_, records::Confirmation::Cancel))
        return;
    clearForm();
    if (mode_ == UserRecord::Mode::Alter && stored_)
        showUser(*stored_);
    code_->setFocus();
}

void UserWindow::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        focusNextChild();
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace lumiro::shell::ui
