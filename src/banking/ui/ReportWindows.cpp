/*
 * Builds two print windows. StatementWindow gathers an account, a period, a date basis, an order
 * and a state of the movements into StatementOptions. AccountsListingDialog gathers an order,
 * account types, the inactive choice and a manager into AccountsListingOptions. Each hands its
 * options, read from the widgets when printing, to showReport and stays open. In the dialog the
 * type mask lives in mascara_, kept by the checkboxes' toggled handlers rather than read from the
 * boxes, so it must stay in step with them. Failures while filling lists or showing a report go
 * through runAction under the window's name.
 */
#include "ReportWindows.h"

#include "banking/Choices.h"
#include "banking/ui/BankBoxes.h"

#include "core/Formats.h"
#include "core/ui/ComboValidation.h"
#include "core/Dates.h"
#include "core/TextIds.h"
#include "core/ui/ErrorReporter.h"
#include "core/ui/FormBoxes.h"
#include "core/ui/DateBoxes.h"
#include "core/ui/MaskedBox.h"
#include "core/ui/MessageBox.h"
#include "core/ui/report/Relatorios.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace lumiro::banking::ui {

namespace {
namespace FILE_LOCAL {
} // namespace FILE_LOCAL

} // namespace

// --- frmExtractoConta --------------------------------------------------------

StatementWindow::StatementWindow(Session& session, QWidget* parent)
    : QWidget(parent, Qt::Window)
    , session_(session)
{
    using namespace lumiro::ui;
    const auto t = [&session](int id) { return session.text(id); };
    setObjectName(QStringLiteral("frmExtractoConta"));
    setWindowTitle(t(txt::ExtractoDeConta));

    auto* condominioBox = named(new QComboBox(this), QStringLiteral("CmbCondominio"));
    condominio_ = condominiumBox(condominioBox, session, [this](const QString& code) { condominioChosen(code); });
    banco_ = named(new QComboBox(this), QStringLiteral("cmbBanco"));
    lumiro::ui::clearsChoiceOnKeys(banco_, {Qt::Key_Backspace});
    desde_ = named(new MaskedBox(formats::kDateMask, this), QStringLiteral("mkbDtDe"));
    ate_ = named(new MaskedBox(formats::kDateMask, this), QStringLiteral("mkbDtAte"));
    baseado_ = named(new QComboBox(this), QStringLiteral("CboBaseado"));
    // options() maps index 1 to the value date and every other index to the movement date, so this
    // order must not change.
    baseado_->addItems({t(txt::DataMovimento), t(txt::DataValor)});
    ordenacao_ = named(new QComboBox(this), QStringLiteral("CboOrdenacao"));
    // Same index rule as the date basis above: 1 is the value date.
    ordenacao_->addItems({t(txt::OrdenarPorDataMovimento), t(txt::OrdenarPorDataValor)});
    auto* frame = named(new QGroupBox(t(txt::Movimentos), this), QStringLiteral("fraMovimentos"));
    const int captions[3] = {txt::Conferidos, txt::PorConferir, txt::ConferidosEPorConferir};
    auto* fl = new QVBoxLayout(frame);
    for (int i = 0; i < 3; ++i) {
        movimentos_[std::size_t(i)] =
            named(new QRadioButton(t(captions[i]), frame), QStringLiteral("optMovimentos%1").arg(i));
        fl->addWidget(movimentos_[std::size_t(i)]);
    }
    movimentos_[2]->setChecked(true);
    auto* imprimir = named(new QPushButton(t(txt::Imprimir), this), QStringLiteral("btnImprimir"));
    auto* sair = named(new QPushButton(t(txt::Sair), this), QStringLiteral("btnSair"));
    for (QPushButton* b : {imprimir, sair})
        b->setAutoDefault(false);

    auto* periodo = new QHBoxLayout;
    periodo->addWidget(desde_);
    periodo->addWidget(new QLabel(t(txt::A), this));
    periodo->addWidget(ate_);
    periodo->addStretch(1);
    auto* fields = new QFormLayout;
    fields->addRow(t(txt::Condominio), condominioBox);
    fields->addRow(t(txt::Conta), banco_);
    fields->addRow(t(txt::Periodo_11705), periodo);
    fields->addRow(t(txt::BaseadoEm), baseado_);
    fields->addRow(t(txt::Ordenar), ordenacao_);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(imprimir);
    buttons->addWidget(sair);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addWidget(frame);
    layout->addLayout(buttons);

    // With no condominium the account list offers every account.
    condominioChosen(QString());
    // ate_ is not filtered, so Enter in the end of the period is left to the box itself.
    for (QWidget* w : std::initializer_list<QWidget*>{condominioBox, banco_, desde_})
        w->installEventFilter(this);
    for (MaskedBox* box : {desde_, ate_})
        warnsWhenUnreadable(this, session_, box);
    connect(imprimir, &QPushButton::clicked, this, &StatementWindow::imprime);
    connect(sair, &QPushButton::clicked, this, &QWidget::close);
}

void StatementWindow::condominioChosen(const QString& code)
{
    lumiro::ui::runAction(this, session_, QStringLiteral("frmExtractoConta"), [&] {
        fillAccounts(banco_, code.isEmpty() ? Choices::contas(session_.db())
                                            : Choices::contasDoCondominio(session_.db(), code));
    });
}

bool StatementWindow::eventFilter(QObject* watched, QEvent* event)
{
    // Enter moves on: condominium, account, start of the period, its end.
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // With only three widgets filtered, the last branch catches just the condominium box:
            // condominium to account, account to start, start to end.
            QWidget* next = watched == banco_ ? static_cast<QWidget*>(desde_)
                            : watched == desde_ ? static_cast<QWidget*>(ate_)
                                                : static_cast<QWidget*>(banco_);
            next->setFocus();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

StatementOptions StatementWindow::options() const
{
    StatementOptions o;
    o.conta = accountOf(banco_);
    o.desde = lumiro::ui::dateOfBox(desde_);
    o.ate = lumiro::ui::dateOfBox(ate_);
    // Any index other than 1, -1 included, means the movement date.
    o.baseado = baseado_->currentIndex() == 1 ? StatementDate::Valor : StatementDate::Movimento;
    o.ordem = ordenacao_->currentIndex() == 1 ? StatementDate::Valor : StatementDate::Movimento;
    o.estado = movimentos_[0]->isChecked()   ? StatementState::Conferidos
               : movimentos_[1]->isChecked() ? StatementState::PorConferir
                                             : StatementState::Todos;
    o.hoje = QDate::currentDate();
    return o;
}

void StatementWindow::imprime()
{
    // Without an account no report is shown, and the focus goes back to the account list.
    if (accountOf(banco_) == 0) {
        lumiro::ui::mostraMensagem(this, session_, txt::SeleccioneUmaContaBancaria, MessageKind::Warning);
        banco_->setFocus();
        return;
    }
    lumiro::ui::runAction(this, session_, QStringLiteral("frmExtractoConta"), [&] {
        // options() is read inside the action, so a failure while reading or showing goes through
        // runAction's reporting.
        lumiro::ui::report::showReport(this, session_, kStatementReport, options(), lumiro::ui::report::ReportTitles::titled(windowTitle()));
    });
}

// --- ImpContasBancarias ------------------------------------------------------

AccountsListingDialog::AccountsListingDialog(Session& session, QWidget* parent)
    : QDialog(parent)
    , session_(session)
{
    using namespace lumiro::ui;
    const auto t = [&session](int id) { return session.text(id); };
    setObjectName(QStringLiteral("ImpContasBancarias"));
    setWindowTitle(t(txt::ImprimirContasBancarias));

    auto* ordem = named(new QGroupBox(t(txt::Ordenacao), this), QStringLiteral("fraOrdem"));
    porBanco_ = named(new QRadioButton(t(txt::PorBanco), ordem), QStringLiteral("optOrdem0"));
    porCondominio_ = named(new QRadioButton(t(txt::PorCondominio), ordem), QStringLiteral("optOrdem1"));
    // The order defaults to "by bank"; options() reads only porBanco_.
    porBanco_->setChecked(true);
    auto* ol = new QVBoxLayout(ordem);
    ol->addWidget(porBanco_);
    ol->addWidget(porCondominio_);

    auto* tipos = named(new QGroupBox(t(txt::TipoDeConta), this), QStringLiteral("fraTipoConta"));
    const int captions[4] = {txt::ContaAOrdem, txt::ContaAPrazo, txt::ContaPoupancaCondominio, txt::ContaDeUsoGeral};
    auto* tl = new QVBoxLayout(tipos);
    for (int i = 0; i < 4; ++i) {
        QCheckBox* box = named(new QCheckBox(t(captions[i]), tipos), QStringLiteral("chkTipoConta%1").arg(i));
        // The boxes are ticked before the handler is connected, so ticking fires nothing and
        // mascara_ keeps its initial 15.
        box->setChecked(true);
        tl->addWidget(box);
        tipos_[std::size_t(i)] = box;
        // Each box adds its bit when ticked and takes it off when cleared.
        connect(box, &QCheckBox::toggled, this, [this, i](bool on) {
            if (on)
                mascara_ |= AccountsListing::bitDoTipo(i);
            else
                mascara_ &= ~AccountsListing::bitDoTipo(i);
        });
    }
    inactivos_ = named(new QCheckBox(t(txt::ExcluirContasDeCondominiosInactivos), this), QStringLiteral("chkInactivos"));
    inactivos_->setChecked(true);
    gestor_ = named(new QComboBox(this), QStringLiteral("cbGestores"));
    lumiro::ui::clearsChoiceOnKeys(gestor_, {Qt::Key_Backspace});
    runAction(this, session_, QStringLiteral("ImpContasBancarias"), [&] {
        gestores_ = AccountsListing::gestores(session_.db(), session_.languageOffset);
    });
    // The items are added in gestores_'s order, so a combo index is also an index into gestores_.
    for (const ManagerChoice& g : gestores_)
        gestor_->addItem(g.nome);
    // No manager is chosen at first, and options() then leaves gestor unset.
    gestor_->setCurrentIndex(-1);

    auto* imprimir = named(new QPushButton(t(txt::Imprimir), this), QStringLiteral("btnImprimir"));
    auto* sair = named(new QPushButton(QStringLiteral("&") + t(txt::Sair), this), QStringLiteral("btnSair"));
    for (QPushButton* b : {imprimir, sair})
        b->setAutoDefault(false);

    auto* frames = new QHBoxLayout;
    frames->addWidget(ordem);
    frames->addWidget(tipos);
    auto* gestorRow = new QFormLayout;
    gestorRow->addRow(t(txt::GestorDeCondominio), gestor_);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(imprimir);
    buttons->addWidget(sair);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(frames);
    layout->addWidget(inactivos_);
    layout->addLayout(gestorRow);
    layout->addLayout(buttons);

    connect(imprimir, &QPushButton::clicked, this, &AccountsListingDialog::imprime);
    // Sair rejects the dialog; printing never closes it.
    connect(sair, &QPushButton::clicked, this, &QDialog::reject);
}

AccountsListingOptions AccountsListingDialog::options() const
{
    AccountsListingOptions o;
    o.porBanco = porBanco_->isChecked();
    o.tiposConta = mascara_;
    o.excluirInactivos = inactivos_->isChecked();
    const int chosen = gestor_->currentIndex();
    // An index of -1, or one past the loaded list after a failed load, leaves gestor unset.
    if (chosen >= 0 && chosen < int(gestores_.size()))
        o.gestor = gestores_[std::size_t(chosen)];
    return o;
}

void AccountsListingDialog::imprime()
{
    lumiro::ui::runAction(this, session_, QStringLiteral("ImpContasBancarias"), [&] {
        lumiro::ui::report::showReport(this, session_, kAccountsListingReport, options(), lumiro::ui::report::ReportTitles::captioned(windowTitle()));
    });
}

} // namespace lumiro::banking::ui
