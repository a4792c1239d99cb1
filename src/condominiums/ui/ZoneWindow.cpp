#include "ZoneWindow.h"

#include "condominiums/ui/DeletionMessages.h"
#include "core/TextIds.h"
#include "core/ui/ErrorReporter.h"
#include "core/ui/InputFilters.h"
#include "core/ui/MessageBox.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolBar>
#include <QVBoxLayout>

namespace lumiro::condominiums::ui {

ZoneWindow::ZoneWindow(Session& session, records::Mode mode, Opening opening, QWidget* parent)
    : RecordWindow(session, mode, parent)
    , opening_(std::move(opening))
{
    setObjectName(QStringLiteral("frmZona"));
    setWindowTitle(session.text(txt::Zona));
    setFirstRowWarningSuffix(QStringLiteral("!"));
    const auto t = [&session](int id) { return session.text(id); };

    nome_ = new QLineEdit(this);
    nome_->setObjectName(QStringLiteral("txtNome"));
    nome_->setMaxLength(50);
    lumiro::ui::filtraTexto(nome_);
    morada_ = new QPlainTextEdit(this);
    morada_->setObjectName(QStringLiteral("txtMorada"));
    morada_->setTabChangesFocus(true);
    morada_->setMaximumHeight(70);
    saldoInicial_ = new QLineEdit(this);
    saldoInicial_->setObjectName(QStringLiteral("mkbSaldoInicial"));
    saldoInicialFR_ = new QLineEdit(this);
    saldoInicialFR_->setObjectName(QStringLiteral("mkbSaldoInicialFR"));
    for (QLineEdit* b : {saldoInicial_, saldoInicialFR_}) {
        b->setAlignment(Qt::AlignRight);
        lumiro::ui::filtraValor(b, ZoneRecord::kBalance);
    }
    const auto button = [this](const QString& caption, const char* name) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(QString::fromLatin1(name));
        b->setAutoDefault(false);
        return b;
    };
    gravar_ = button(QStringLiteral("&") + t(txt::Gravar), "btnGravar");
    cancelar_ = button(QStringLiteral("&") + t(txt::Cancelar), "btnCancelar");
    sair_ = button(QStringLiteral("&") + t(txt::Sair), "btnSair");
    eliminar_ = button(QStringLiteral("&") + t(txt::Eliminar), "btnEliminar");

    auto* fields = new QGridLayout;
    fields->addWidget(new QLabel(t(txt::Descricao_10696), this), 0, 0);
    fields->addWidget(nome_, 0, 1);
    fields->addWidget(new QLabel(t(txt::Morada), this), 1, 0, Qt::AlignTop);
    fields->addWidget(morada_, 1, 1);
    auto* balances = new QGroupBox(t(txt::SaldosIniciais), this);
    balances->setObjectName(QStringLiteral("Label1"));
    auto* bl = new QGridLayout(balances);
    bl->addWidget(new QLabel(t(txt::GestaoCorrente_12312), balances), 0, 0);
    bl->addWidget(saldoInicial_, 0, 1);
    bl->addWidget(new QLabel(t(txt::FundoDeReserva), balances), 1, 0);
    bl->addWidget(saldoInicialFR_, 1, 1);
    fields->addWidget(balances, 2, 0, 1, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(navigation());
    buttons->addStretch(1);
    for (QPushButton* b : {gravar_, eliminar_, cancelar_, sair_})
        buttons->addWidget(b);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addLayout(buttons);
    maintenance()->hide();
    resize(480, 260);

    connect(gravar_, &QPushButton::clicked, this, &ZoneWindow::save);
    connect(cancelar_, &QPushButton::clicked, this, &ZoneWindow::cancel);
    connect(eliminar_, &QPushButton::clicked, this, &ZoneWindow::remove);
    connect(sair_, &QPushButton::clicked, this, &QWidget::close);
    connect(nome_, &QLineEdit::editingFinished, this, [this] {
        if (checking_ || !isVisible() || !nome_->isEnabled())
            return;
        try {
            refuse(ZoneRecord::checkName(session_.db(), opening_.condominium, nome_->text(), shown_));
        } catch (const std::exception& e) {
            lumiro::ui::trataErro(this, session_, QStringLiteral("1415"), e);
        }
    });
    connect(saldoInicial_, &QLineEdit::editingFinished, this,
            [this] { balanceLeft(saldoInicial_, ZoneField::SaldoInicial); });
    connect(saldoInicialFR_, &QLineEdit::editingFinished, this,
            [this] { balanceLeft(saldoInicialFR_, ZoneField::SaldoInicialFR); });

    const records::ModeRules rules = records::rulesOf(mode);
    editable_ = rules.editable;
    navigation()->setVisible(rules.browse);
    gravar_->setVisible(rules.save);
    eliminar_->setVisible(rules.remove);
    browser().setKeys(opening_.browseKeys);
    try {
        locked_ = ZoneRecord::balancesLocked(session.db(), opening_.condominium);
        if (mode == records::Mode::Insert) {
            write(ZoneRecord::cleared(opening_.condominiumAddress));
        } else if (opening_.browseKeys.isEmpty()) {
            clearForm();
            warn(txt::TabelaVazia);
        } else if (!browser().moveTo(QString::number(opening_.key)) || !showKey(QString::number(opening_.key))) {
            // The zone is not among the browsed ones: the last one is current
            // and the form stays empty.
            browser().last();
            clearForm();
        }
    } catch (const std::exception& e) {
        lumiro::ui::trataErro(this, session_, QStringLiteral("1402"), e);
    }
    setFieldsEnabled(editable_);
    switch (mode) {
    case records::Mode::Insert: setWindowTitle(t(txt::InserirZona)); break;
    case records::Mode::Alter: setWindowTitle(t(txt::AlterarZona)); break;
    case records::Mode::Delete: setWindowTitle(t(txt::EliminarZona)); break;
    case records::Mode::Consult: setWindowTitle(t(txt::ConsultarZona)); break;
    }
}

QString ZoneWindow::shownName() const
{
    return shown_ ? nome_->text().trimmed() : QString();
}

ZoneForm ZoneWindow::read() const
{
    return {shown_, nome_->text(), morada_->toPlainText(), saldoInicial_->text(), saldoInicialFR_->text()};
}

void ZoneWindow::write(const ZoneForm& form)
{
    shown_ = form.codZona;
    nome_->setText(form.nome);
    morada_->setPlainText(form.morada);
    saldoInicial_->setText(form.saldoInicial);
    saldoInicialFR_->setText(form.saldoInicialFR);
}

void ZoneWindow::setFieldsEnabled(bool enabled)
{
    nome_->setEnabled(enabled);
    morada_->setEnabled(enabled);
    saldoInicial_->setEnabled(enabled && !locked_);
    saldoInicialFR_->setEnabled(enabled && !locked_);
}

bool ZoneWindow::showKey(const QString& key)
{
    const auto row = ZoneRecord::read(session_.db(), key.toLongLong());
    if (!row)
        return false;
    write(ZoneRecord::show(*row));
    locked_ = ZoneRecord::balancesLocked(session_.db(), row->text(u"CodCondominio"));
    setFieldsEnabled(editable_);
    return true;
}

void ZoneWindow::clearForm()
{
    write({});
}

void ZoneWindow::beforeBrowsing()
{
    // A browsed zone is only shown.
    editable_ = false;
    setFieldsEnabled(false);
    gravar_->hide();
}

void ZoneWindow::warn(int textId)
{
    lumiro::ui::mostraMensagem(this, session_.text(textId), MessageKind::Warning, session_.languageOffset);
}

QLineEdit* ZoneWindow::balanceBox(ZoneField field) const
{
    return field == ZoneField::SaldoInicial ? saldoInicial_ : field == ZoneField::SaldoInicialFR ? saldoInicialFR_ : nullptr;
}

bool ZoneWindow::refuse(const ZoneRefusal& refusal)
{
    if (!refusal)
        return false;
    checking_ = true;
    warn(refusal.textId);
    if (QLineEdit* box = refusal.focus == ZoneField::Nome ? nome_ : balanceBox(refusal.focus))
        box->setFocus();
    checking_ = false;
    return true;
}

void ZoneWindow::balanceLeft(QLineEdit* box, ZoneField field)
{
    if (checking_ || !isVisible() || !box->isEnabled())
        return;
    QString text = box->text();
    const ZoneRefusal r = ZoneRecord::checkBalance(text, field);
    box->setText(text);
    refuse(r);
}

void ZoneWindow::save()
{
    db::Database& db = session_.db();
    try {
        ZoneForm form = read();
        const ZoneRefusal invalid = ZoneRecord::validate(db, opening_.condominium, form);
        saldoInicial_->setText(form.saldoInicial);
        saldoInicialFR_->setText(form.saldoInicialFR);
        if (refuse(invalid))
            return;
        const bool inserting = mode() == records::Mode::Insert;
        if (!lumiro::ui::confirms(this, session_, inserting ? records::Confirmation::Insert : records::Confirmation::Alter))
            return;
        const ZoneRecord::SaveResult result = ZoneRecord::save(db, opening_.condominium, mode(), form);
        if (refuse(result.refusal))
            return;
        emit changed();
        if (!inserting) {
            close();
            return;
        }
        write(ZoneRecord::cleared(opening_.condominiumAddress));
        nome_->setFocus();
    } catch (const std::exception& e) {
        lumiro::ui::trataErro(this, session_, QStringLiteral("1412"), e);
    }
}

void ZoneWindow::cancel()
{
    try {
        if (!cancelEdit())
            return;
    } catch (const std::exception& e) {
        lumiro::ui::trataErro(this, session_, QStringLiteral("1412"), e);
    }
    if (nome_->isEnabled())
        nome_->setFocus();
}

void ZoneWindow::remove()
{
    db::Database& db = session_.db();
    try {
        if (!lumiro::ui::confirms(this, session_, records::Confirmation::Delete))
            return;
        if (reportsDeletion(this, session_, ZoneRecord::remove(db, shown_))) {
            shown_ = 0;
            emit changed();
            close();
        }
    } catch (const std::exception& e) {
        lumiro::ui::trataErro(this, session_, QStringLiteral("1412"), e);
    }
}

} // namespace lumiro::condominiums::ui
