#include "MovementsWindow.h"

#include "banking/Accounts.h"
#include "banking/Choices.h"
#include "banking/Ledger.h"
#include "banking/MovementsReport.h"
#include "banking/ui/BankBoxes.h"
#include "banking/ui/MovementWindow.h"
#include "core/Dates.h"
#include "core/Formats.h"
#include "core/TextIds.h"
#include "core/ui/AfterFirstScreen.h"
#include "core/ui/DateBoxes.h"
#include "core/ui/ErrorReporter.h"
#include "core/ui/FormBoxes.h"
#include "core/ui/MaskedBox.h"
#include "core/ui/MessageBox.h"
#include "core/ui/RegisterFilters.h"
#include "core/ui/report/Relatorios.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace lumiro::banking::ui {

namespace {
namespace FILE_LOCAL {
} // namespace FILE_LOCAL

} // namespace

MovementsWindow::MovementsWindow(Session& session, std::optional<rights::RightsRow> rights, QWidget* parent)
    : RegisterWindow(session, nullptr,
                     {.objectName = QStringLiteral("frmMovimentos"), .caption = txt::MovimentosBancarios,
                      .table = &Movements::list(), .blockSize = 200, .location = QStringLiteral("ERR0910"),
                      .size = {820, 620}},
                     parent)
{
    using namespace lumiro::ui;
    const auto t = [&session](int id) { return session.text(id); };
    commands_ = addToolbar(QStringLiteral("Manutencao"), {txt::Inserir, txt::Alterar, txt::Eliminar, txt::Imprimir},
                           {QStringLiteral("Inserir"), QStringLiteral("Alterar"), QStringLiteral("Eliminar"),
                            QStringLiteral("Imprimir")});
    todos_ = addToolbar(QStringLiteral("tbTodos"), {txt::EliminarTodosOsMovimentos}, {QStringLiteral("EliminarTodos")})
                 .front();
    ver_ = addToolbar(QStringLiteral("Tarefas"), {txt::Ver}, {QStringLiteral("Ver")}).front();
    enableRecordCommands(commands_, rights);
    todos_->setEnabled(rights && rights->eliminar);

    // The selection.
    auto* seleccao = named(new QGroupBox(this), QStringLiteral("fraSeleccao"));
    condominio_ = named(new QComboBox(seleccao), QStringLiteral("CmbCondominio"));
    banco_ = named(new QComboBox(seleccao), QStringLiteral("cmbBanco"));
    rubrica_ = named(new QComboBox(seleccao), QStringLiteral("cmbRubrica"));
    desde_ = named(new MaskedBox(formats::kDateMask, seleccao), QStringLiteral("mkbDtDe"));
    ate_ = named(new MaskedBox(formats::kDateMask, seleccao), QStringLiteral("mkbDtAte"));
    manuais_ = named(new QCheckBox(t(txt::MostrarApenasLancamentosManuais), seleccao),
                     QStringLiteral("chk_lancamentosManuais"));
    ordenacao_ = named(new QComboBox(seleccao), QStringLiteral("CboOrdenacao"));
    ordenacao_->addItems({t(txt::OrdenarPorDataMovimento), t(txt::OrdenarPorDataValor)});
    auto* sl = new QGridLayout(seleccao);
    sl->addWidget(new QLabel(t(txt::Condominio), seleccao), 0, 0);
    sl->addWidget(condominio_, 0, 1, 1, 3);
    sl->addWidget(new QLabel(t(txt::Conta), seleccao), 1, 0);
    sl->addWidget(banco_, 1, 1, 1, 3);
    sl->addWidget(new QLabel(t(txt::Rubrica), seleccao), 2, 0);
    sl->addWidget(rubrica_, 2, 1, 1, 3);
    sl->addWidget(new QLabel(t(txt::DesdeODia), seleccao), 3, 0);
    sl->addWidget(desde_, 3, 1);
    sl->addWidget(new QLabel(t(txt::Ate_10276).toLower(), seleccao), 3, 2);
    sl->addWidget(ate_, 3, 3);
    sl->addWidget(manuais_, 4, 0, 1, 2);
    sl->addWidget(ordenacao_, 4, 2, 1, 2);

    // The balances.
    auto* saldos = named(new QGroupBox(t(txt::Saldos), this), QStringLiteral("fraSaldos"));
    contabilistico_ = amountLabel(saldos, QStringLiteral("lblSaldoContabilistico"));
    conferido_ = amountLabel(saldos, QStringLiteral("lbltotalConferido"));
    saldoEm_ = amountLabel(saldos, QStringLiteral("lblSaldoEm"));
    em_ = named(new QLabel(t(txt::SaldoEm), saldos), QStringLiteral("lblEm"));
    auto* bl = new QFormLayout(saldos);
    bl->addRow(t(txt::Contabilistico), contabilistico_);
    bl->addRow(t(txt::TotalConferido), conferido_);
    bl->addRow(em_, saldoEm_);

    auto* top = new QHBoxLayout;
    top->addWidget(seleccao, 2);
    top->addWidget(saldos, 1);
    body()->addLayout(top);
    // The filter.
    filtro_ = addFilter(std::make_unique<FieldFilter>(this, Movements::fieldCaptions(session.languageOffset), 50,
                                                      [this] { ver(); }));
    grid()->setReadFailure([this](const db::DbError& e) { queryFailed(e); });
    total_ = named(new QLabel(QStringLiteral("0,00"), this), QStringLiteral("lblTotal"));
    total_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    addTotals({txt::Total}, {})->addWidget(total_);

    opener_ = new RecordOpener(this, session,
                               {.grid = grid(),
                                .openLocation = QStringLiteral("ERR01064"),
                                .disablesOwner = true,
                                .reselect = RecordOpener::Reselect::KeepRow,
                                .refresh = [this] { consulta(); },
                                .create = [this](records::Mode mode, const QStringList&, const QString& key) {
                                    return new MovementWindow(session_, mode, {conta(), key});
                                }});

    connect(command(Inserir), &QAction::triggered, this, &MovementsWindow::inserir);
    connect(command(Alterar), &QAction::triggered, this, &MovementsWindow::alterar);
    connect(command(Eliminar), &QAction::triggered, this, &MovementsWindow::eliminar);
    connect(command(Imprimir), &QAction::triggered, this, &MovementsWindow::imprimir);
    connect(todos_, &QAction::triggered, this, &MovementsWindow::eliminarTodos);
    connect(ver_, &QAction::triggered, this, &MovementsWindow::ver);
    connect(condominio_, qOverload<int>(&QComboBox::activated), this, &MovementsWindow::fillAccounts);
    connect(banco_, qOverload<int>(&QComboBox::activated), this, &MovementsWindow::consulta);
    connect(rubrica_, qOverload<int>(&QComboBox::activated), this, &MovementsWindow::consulta);
    connect(grid(), &DataGrid::rowActivated, this, &MovementsWindow::consultar);
    connect(filtro_->valueBox(), &QLineEdit::returnPressed, this, &MovementsWindow::ver);
    for (MaskedBox* box : {desde_, ate_})
        warnsWhenUnreadable(this, session_, box);
    figures_ = new AfterFirstScreen(this);

    runAction(this, session_, QStringLiteral("1058"), [this] {
        condominio_->addItem(QString());
        for (const CondominiumChoice& c : Choices::condominiosActivos(session_.db()))
            condominio_->addItem(c.text, c.code);
        rubrica_->addItem(QString());
        for (const KeyedChoice& c : Choices::rubricas(session_.db()))
            rubrica_->addItem(c.text, QVariant::fromValue(c.key));
        fillAccounts();
    });
    filtro_->choose(0, 0);
}

QAction* MovementsWindow::command(int c) const
{
    return c >= 0 && c < int(commands_.size()) ? commands_[std::size_t(c)] : nullptr;
}

MovementWindow* MovementsWindow::record() const
{
    return static_cast<MovementWindow*>(opener_->record());
}

std::int64_t MovementsWindow::conta() const
{
    return banco_->currentIndex() < 0 ? 0 : banco_->currentData().toLongLong();
}

void MovementsWindow::fillAccounts()
{
    // PreencheContas: the condominium's accounts, or every account.
    lumiro::ui::runAction(this, session_, QStringLiteral("1058"), [this] {
        const QString code = condominio_->currentData().toString();
        banco_->clear();
        for (const KeyedChoice& c : code.isEmpty() ? Choices::contas(session_.db())
                                                   : Choices::contasDoCondominio(session_.db(), code))
            banco_->addItem(c.text, QVariant::fromValue(c.key));
        banco_->setCurrentIndex(-1);
    });
    grid()->clear();
    showFigures({});
}

MovementsSelection MovementsWindow::selection() const
{
    MovementsSelection s;
    s.conta = conta();
    s.rubrica = rubrica_->currentText();
    // A box that does not read was refused when it was left: no limit then.
    const Reading<QDate> desde = dates::readBox(desde_->maskedText());
    const Reading<QDate> ate = dates::readBox(ate_->maskedText());
    s.desde = desde ? desde.value() : QDate();
    s.ate = ate ? ate.value() : QDate();
    s.campo = Movements::fieldAt(filtro_->fieldBox()->currentIndex());
    s.condicao = lists::conditionAt(filtro_->conditionBox()->currentIndex()).value_or(lists::Condition::Parte);
    s.valor = filtro_->valueBox()->text();
    s.apenasManuais = manuais_->isChecked();
    return s;
}

void MovementsWindow::showFigures(const MovementFigures& r)
{
    contabilistico_->setText(Movements::amountText(r.contabilistico));
    conferido_->setText(Movements::amountText(r.conferido));
    saldoEm_->setText(Movements::amountText(r.saldoEm));
    total_->setText(Movements::amountText(r.total));
    if (r.saldoEmDia.isValid())
        em_->setText(Movements::saldoEmCaption(r.saldoEmDia, session_.languageOffset));
    emit figuresShown();
}

void MovementsWindow::queryFailed(const std::exception& e)
{
    const PendingError error = pendingError(e);
    lumiro::ui::mostraMensagem(this,
                               session_.text(txt::OcorreuUmErroNaAplicacao_11587) + QLatin1Char('\n') +
                                   QString::number(error.number) + QLatin1Char('\n') + error.description,
                               MessageKind::Warning, session_.languageOffset);
}

bool MovementsWindow::readList()
{
    figures_->cancel();
    MovementsSelection s;
    MovementsListing listing;
    try {
        s = selection();
        listing = Movements::listing(session_.db(), s);
        if (listing.query)
            grid()->relist(*listing.query, grid()->currentKey());
        else
            grid()->clear();
    } catch (const std::exception& e) {
        // The grid keeps what it showed.
        queryFailed(e);
        return false;
    }
    // No row listed: every figure 0, at once.
    if (grid()->rowCount() > 0)
        figuresLater(s, listing);
    else
        showFigures({});
    if (listing.refusal != 0)
        lumiro::ui::mostraMensagem(this, session_, listing.refusal, MessageKind::Warning);
    return true;
}

void MovementsWindow::figuresLater(const MovementsSelection& s, const MovementsListing& listing)
{
    for (QLabel* l : {contabilistico_, conferido_, saldoEm_, total_})
        l->clear();
    figures_->post([this, s, listing] {
        MovementFigures figures;
        try {
            figures = Movements::figures(session_.db(), s, listing, QDate::currentDate());
        } catch (const std::exception& e) {
            queryFailed(e);
            return;
        }
        showFigures(figures);
    });
}

void MovementsWindow::ver()
{
    if (conta() == 0) {
        lumiro::ui::mostraMensagem(this, session_, txt::InsiraAContaBancariaQueDeseja, MessageKind::Information);
        return;
    }
    consulta();
}

bool MovementsWindow::openable(int refusalText, MessageKind kind)
{
    if (Movements::openable(grid()->text(grid()->currentRow(), Movements::Origem)))
        return true;
    lumiro::ui::mostraMensagem(this, session_.text(refusalText), kind, session_.languageOffset);
    return false;
}

void MovementsWindow::inserir()
{
    if (conta() == 0) {
        lumiro::ui::mostraMensagem(this, session_, txt::PorFavorSeleccioneUmaContaBancaria, MessageKind::Warning);
        return;
    }
    opener_->open(records::Mode::Insert);
}

void MovementsWindow::alterar()
{
    if (conta() == 0 || grid()->rowCount() == 0 || !openable(txt::NaoEPossivelAlterarOMovimento, MessageKind::Warning))
        return;
    const bool reconciled = !grid()->text(grid()->currentRow(), Movements::DataValor).isEmpty();
    if (reconciled && !lumiro::ui::pergunta(this, session_.text(txt::MovimentoConferidoPretendeAlterar),
                                            session_.languageOffset))
        return;
    opener_->open(records::Mode::Alter);
}

void MovementsWindow::eliminar()
{
    if (grid()->rowCount() == 0 || !openable(txt::NaoEPossivelEliminarOMovimento, MessageKind::Warning))
        return;
    const bool reconciled = !grid()->text(grid()->currentRow(), Movements::DataValor).isEmpty();
    if (reconciled && !lumiro::ui::pergunta(this, session_.text(txt::MovimentoConferidoPretendeEliminar),
                                            session_.languageOffset, true))
        return;
    opener_->open(records::Mode::Delete);
}

void MovementsWindow::consultar(int row)
{
    if (grid()->keyAt(row).isEmpty())
        return;
    grid()->selectRow(row);
    if (!openable(txt::NaoEPossivelConsultarOMovimento, MessageKind::Information))
        return;
    opener_->open(records::Mode::Consult);
}

void MovementsWindow::eliminarTodos()
{
    const std::int64_t codConta = conta();
    if (codConta == 0) {
        lumiro::ui::mostraMensagem(this, session_, txt::InsiraAContaBancariaParaA, MessageKind::Information);
        return;
    }
    if (!lumiro::ui::pergunta(this,
                              session_.text(txt::SeleccionouEliminarTodosOsMovimentos) + QLatin1Char('\n') +
                                  session_.text(txt::DesejaContinuar_10707),
                              session_.languageOffset, true))
        return;
    lumiro::ui::runAction(this, session_, QStringLiteral("ERR01064"), [&] {
        if (!Accounts::exists(session_.db(), codConta)) {
            lumiro::ui::mostraMensagem(this, session_, txt::ContaInexistente, MessageKind::Warning);
            return;
        }
        const Outcome outcome = Ledger::eliminaMovimentosConta(session_, codConta);
        lumiro::ui::mostraMensagem(this, outcome.message, outcome.kind, session_.languageOffset);
        consulta();
    });
}

void MovementsWindow::imprimir()
{
    if (conta() == 0) {
        lumiro::ui::mostraMensagem(this, session_, txt::SeleccioneUmaConta, MessageKind::Warning);
        return;
    }
    const MovementsSelection s = selection();
    MovementsReportOptions o;
    o.conta = s.conta;
    o.desde = s.desde;
    o.ate = s.ate;
    o.rubrica = s.rubrica;
    o.porDataValor = ordenacao_->currentIndex() == 1;
    o.hoje = QDate::currentDate();
    lumiro::ui::runAction(this, session_, QStringLiteral("ERR0910"), [&] {
        lumiro::ui::report::showReport(this, session_, kMovementsReport, o, lumiro::ui::report::ReportTitles::titled(windowTitle()));
    });
}

void MovementsWindow::closeEvent(QCloseEvent* event)
{
    if (MovementWindow* r = record()) {
        event->ignore();
        r->raise();
        return;
    }
    QWidget::closeEvent(event);
}

} // namespace lumiro::banking::ui
