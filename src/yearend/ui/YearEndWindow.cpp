/*
 * Builds the window that runs one of eight year-end reports for a chosen active condominium.
 * Choosing a condominium fills in its current exercise and budget dates, and editing the exercise
 * refreshes the dates. Each report choice runs chooseReport, which shows that report's criteria
 * frame and enables or disables Imprimir. Imprimir runs imprimeListagem: it checks the boxes with
 * printRefusal, then calls the report's entry in reports_. That entry builds a request from the
 * boxes into a listing and hands it to runReport, which maps a refused field back to its box.
 * reports_ must be filled before the loop that enables the report choices.
 */
#include "YearEndWindow.h"

#include "core/Formats.h"
#include "yearend/BalanceSheet.h"
#include "yearend/BudgetJustification.h"
#include "yearend/ExerciseAnalysis.h"
#include "yearend/FractionBalance.h"
#include "yearend/ThirdPartyBalance.h"
#include "yearend/TrialBalance.h"

#include "budgets/Exercise.h"
#include "listings/CurrentAccountsLists.h"
#include "listings/SummaryTables.h"
#include "listings/ui/ListingRunner.h"

#include "core/Dates.h"
#include "core/EstadoCondominio.h"
#include "core/MessageKind.h"
#include "core/TextIds.h"
#include "core/Validators.h"
#include "core/ui/DateBoxes.h"
#include "core/ui/MaskedBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

namespace lumiro::yearend::ui {

using lumiro::ui::MaskedBox;

namespace {
namespace FILE_LOCAL {
// These values are the positions of the two commands given to WorkWindow in the constructor, with
// Imprimir first.
enum Command { Imprimir = 0, Limpar = 1 };

// The group box gets a vertical layout because put casts the box's layout to QVBoxLayout.
QGroupBox* frame(QWidget* parent, const QString& caption, const QString& objectName)
{
    auto* box = new QGroupBox(caption, parent);
    box->setObjectName(objectName);
    new QVBoxLayout(box);
    return box;
}

void put(QGroupBox* frame, std::initializer_list<QWidget*> widgets)
{
    // Each call adds one row. The trailing stretch keeps the row's widgets on the left.
    auto* row = new QHBoxLayout;
    for (QWidget* w : widgets)
        row->addWidget(w);
    row->addStretch(1);
    static_cast<QVBoxLayout*>(frame->layout())->addLayout(row);
}
} // namespace FILE_LOCAL
} // namespace

YearEndWindow::YearEndWindow(Session& session, QWidget* parent)
    : WorkWindow(session,
                 {.objectName = name(),
                  .captionText = txt::RelatoriosDeExercicio,
                  .commands = {{txt::Imprimir, QStringLiteral("Imprimir")}, {txt::Limpar, QStringLiteral("Limpar")}}},
                 parent)
{
    condominio_ = new QComboBox(this);
    condominio_->setObjectName(QStringLiteral("cmbCondominio"));
    condominio_->setMinimumContentsLength(40);
    // The item data is each condominium's code, which codCondominio reads. The index of -1 means
    // nothing is chosen at first.
    for (const estados::ActiveCondominium& c : estados::activeCondominiums(session.db()))
        condominio_->addItem(c.item(), c.codigo);
    condominio_->setCurrentIndex(-1);
    lblExercicio_ = label(txt::Exercicio, QStringLiteral("lblExercicio"));
    exercicio_ = new MaskedBox(QStringLiteral("####"), this);
    exercicio_->setObjectName(QStringLiteral("mkbExercicio"));
    lblDesde_ = label(txt::DesdeODia, QStringLiteral("lblDesde"));
    dtInicial_ = new MaskedBox(formats::kDateMask, this);
    dtInicial_->setObjectName(QStringLiteral("mkbDtInicialOrcamento"));
    // The start box only shows the budget's start. The end box stays editable, so the period can
    // be shortened.
    dtInicial_->setEnabled(false);
    lblAte_ = label(txt::Ate_12238, QStringLiteral("lblAte"));
    dtFinal_ = new MaskedBox(formats::kDateMask, this);
    dtFinal_->setObjectName(QStringLiteral("mkbDtFinalOrcamento"));
    row({label(txt::Condominio, QStringLiteral("Labels0")), condominio_});
    row({lblExercicio_, exercicio_, lblDesde_, dtInicial_, lblAte_, dtFinal_});

    // The report choice, and what the titles show.
    QGroupBox* frame1 = FILE_LOCAL::frame(this, session.text(txt::Relatorio), QStringLiteral("Frame1"));
    // The texts follow the order of the Report enum, so index i is Report(i).
    const int reportTexts[] = {txt::JustificacaoDoOrcamento_11225, txt::BalancoDasFraccoes, txt::BalancoDeTerceiros,
                               txt::AnaliseDoExercicio1, txt::Balanco, txt::AnaliseDoExercicio2, txt::Balancete,
                               txt::DemonstracaoResultados};
    auto* grid = new QGridLayout;
    for (int i = 0; i < 8; ++i) {
        listagem_[std::size_t(i)] = optionButton(reportTexts[i], QStringLiteral("optListagem%1").arg(i));
        // Choices 0 to 3 fill the first column and 4 to 7 the second. For example, i = 6
        // (Balancete) goes to row 2, column 1.
        grid->addWidget(listagem_[std::size_t(i)], i % 4, i / 4);
        connect(listagem_[std::size_t(i)], &QRadioButton::toggled, this, [this, i](bool on) {
            // Only the button that turns on calls chooseReport, so each change of choice runs it
            // once.
            if (on)
                chooseReport(i);
        });
    }
    static_cast<QVBoxLayout*>(frame1->layout())->addLayout(grid);
    QGroupBox* frameCabecalho =
        FILE_LOCAL::frame(this, session.text(txt::MostrarNoCabecalhoDosRelatorios), QStringLiteral("frameCabecalho"));
    cabecalho_ = {optionButton(txt::AnoDeExercicio, QStringLiteral("optCabecalho0")),
                  optionButton(txt::AnosDoIntervalo, QStringLiteral("optCabecalho1")),
                  optionButton(txt::NaoMostrarAno, QStringLiteral("optCabecalho2"))};
    FILE_LOCAL::put(frameCabecalho, {cabecalho_[0], cabecalho_[1], cabecalho_[2]});
    cabecalho_[0]->setChecked(true);
    addRow(frame1);
    addRow(frameCabecalho);

    // The criteria of reports 0 to 3, one frame shown at a time.
    criterios_[0] = FILE_LOCAL::frame(this, session.text(txt::JustificacaoDoOrcamentoCriterios),
                                      QStringLiteral("FrameListagem0"));
    option1_ = {optionButton(txt::PorZonas, QStringLiteral("Option10")), optionButton(txt::SemZonas, QStringLiteral("Option11")),
                optionButton(txt::AgruparDespesasComuns, QStringLiteral("Option12"))};
    chkTipo_ = checkBox(txt::IncluirApenasProcessamentosDoTipo, QStringLiteral("chkTipo"));
    despesasReceitas_ = {checkBox(txt::Despesas, QStringLiteral("chkDespesasReceitas0")),
                         checkBox(txt::Receitas, QStringLiteral("chkDespesasReceitas1")),
                         checkBox(txt::SepararDespesasEReceitas, QStringLiteral("chkDespesasReceitas2"))};
    valoresZero_ = checkBox(txt::MostrarRubricasComValoresAZero, QStringLiteral("ChkValoresZero"));
    FILE_LOCAL::put(criterios_[0], {option1_[0], option1_[1], option1_[2]});
    FILE_LOCAL::put(criterios_[0], {chkTipo_});
    FILE_LOCAL::put(criterios_[0], {despesasReceitas_[0], despesasReceitas_[1], despesasReceitas_[2]});
    FILE_LOCAL::put(criterios_[0], {valoresZero_});
    // Only the expense and revenue boxes are watched. The third box follows them through
    // separarFollows.
    for (int i : {0, 1})
        connect(despesasReceitas_[std::size_t(i)], &QCheckBox::toggled, this, [this] { separarFollows(); });

    criterios_[1] = FILE_LOCAL::frame(this, session.text(txt::BalancoDasFraccoesCriterios), QStringLiteral("FrameListagem1"));
    separarPagadores_ = checkBox(txt::SepararPorCondominos, QStringLiteral("chkSepararPagadores"));
    option4_ = {optionButton(txt::AgruparPorZonas, QStringLiteral("Option40")), optionButton(txt::SemZonas, QStringLiteral("Option41"))};
    FILE_LOCAL::put(criterios_[1], {separarPagadores_});
    FILE_LOCAL::put(criterios_[1], {option4_[0], option4_[1]});

    criterios_[2] = FILE_LOCAL::frame(this, session.text(txt::BalancoDeTerceirosCriterios), QStringLiteral("FrameListagem2"));
    agruparZonas_ = {optionButton(txt::AgruparPorZonas, QStringLiteral("optAgruparZonas0")),
                     optionButton(txt::SemZonas, QStringLiteral("optAgruparZonas1"))};
    excluirSaldosNulos_ = checkBox(txt::ExcluirSaldosNulos, QStringLiteral("chkExcluirSaldosNulos"));
    FILE_LOCAL::put(criterios_[2], {agruparZonas_[0], agruparZonas_[1], excluirSaldosNulos_});
    // The box excluding null balances is visible only while the "sem zonas" button is checked.
    // Because this connection comes before the initial checks, checking that button below shows
    // the box.
    connect(agruparZonas_[1], &QRadioButton::toggled, excluirSaldosNulos_, &QWidget::setVisible);

    criterios_[3] = FILE_LOCAL::frame(this, session.text(txt::AnaliseDoExercicioCriterios), QStringLiteral("FrameListagem3"));
    option3_ = {optionButton(txt::AgruparPorZonas, QStringLiteral("Option30")), optionButton(txt::SemZonas, QStringLiteral("Option31"))};
    analiseCaixa_ = checkBox(txt::IncluirAnaliseDeCaixa, QStringLiteral("ChkAnaliseCaixa"));
    analiseEcon_ = checkBox(txt::IncluirAnaliseEconomica, QStringLiteral("ChkAnalEcon"));
    FILE_LOCAL::put(criterios_[3], {option3_[0], option3_[1]});
    FILE_LOCAL::put(criterios_[3], {analiseCaixa_, analiseEcon_});
    // All four frames are added here. chooseReport then hides all of them except the chosen
    // report's frame.
    for (QGroupBox* f : criterios_)
        addRow(f);
    body()->addStretch(1);

    // Initial criteria, as "Limpar" leaves them.
    option1_[1]->setChecked(true);
    // These checks fire separarFollows. After the first box is ticked, the third is disabled and
    // unticked. After the second is ticked, the third is enabled again, so the loop ends with all
    // three ticked.
    for (QCheckBox* c : despesasReceitas_)
        c->setChecked(true);
    chkTipo_->setChecked(true);
    option4_[1]->setChecked(true);
    agruparZonas_[1]->setChecked(true);
    option3_[1]->setChecked(true);
    analiseCaixa_->setChecked(true);

    // activated fires only on a user's choice, so the setCurrentIndex(-1) in limparCampos does not
    // refill the boxes.
    connect(condominio_, &QComboBox::activated, this, [this] {
        mostraExercicioCondominio();
        mostraPeriodoOrcamento();
    });
    connect(exercicio_, &QLineEdit::textChanged, this, [this] { mostraPeriodoOrcamento(); });
    // An empty box may be left; the print command asks for the exercise.
    onLeave(exercicio_, [this] {
        // A warning is shown only when exerciseBoxLeaves refuses the text. The result is returned
        // to onLeave.
        if (listings::exerciseBoxLeaves(exercicio_->maskedText()))
            return true;
        warn(txt::ExercicioInvalido);
        return false;
    });
    lumiro::ui::keepsFocusUntilDate(dtFinal_, [this] { warn(txt::DataInvalida); });
    onCommand(FILE_LOCAL::Imprimir, [this] { imprimeListagem(); });
    onCommand(FILE_LOCAL::Limpar, [this] { limparCampos(); });

    reports_[Justificacao] = [this] { justificacao(); };
    reports_[AnaliseExercicio1] = [this] { analise(false); };
    reports_[AnaliseExercicio2] = [this] { analise(true); };
    reports_[Balanco] = [this] { balanco(); };
    reports_[BalancoFraccoes] = [this] { balancoFraccoes(); };
    reports_[BalancoTerceiros] = [this] { balancoTerceiros(); };
    reports_[Balancete] = [this] { resultados(true); };
    reports_[DemonstracaoResultados] = [this] { resultados(false); };

    // A report not available keeps its choice disabled.
    for (int i = 0; i < 8; ++i)
        listagem_[std::size_t(i)]->setEnabled(reports_.contains(Report(i)));
    listagem_[0]->setChecked(true);
    // setChecked emits no toggle when the button is already checked, so the criteria are set up
    // explicitly.
    chooseReport(0);
}

YearEndWindow::~YearEndWindow() = default;



YearEndWindow::Report YearEndWindow::chosen() const
{
    // Returns the first checked choice, or Justificacao when none is checked.
    for (int i = 0; i < 8; ++i)
        if (listagem_[std::size_t(i)]->isChecked())
            return Report(i);
    return Justificacao;
}

void YearEndWindow::chooseReport(int index)
{
    // The balance sheet hides the exercise fields. Only reports 0 to 3 have a criteria frame, so
    // reports 4 to 7 show none.
    mostraCamposExercicio(index != Balanco);
    for (int k = 0; k < 4; ++k)
        criterios_[std::size_t(k)]->setVisible(k == index);
    setCommandEnabled(FILE_LOCAL::Imprimir, reports_.contains(Report(index)));
}

void YearEndWindow::mostraCamposExercicio(bool visible)
{
    for (QWidget* w : std::initializer_list<QWidget*>{lblExercicio_, exercicio_, lblDesde_, dtInicial_})
        w->setVisible(visible);
    // The end box's label switches text depending on whether the exercise fields are shown.
    lblAte_->setText(session_.text(visible ? txt::Ate_12238 : txt::Ate_10276));
}

void YearEndWindow::separarFollows()
{
    const bool both = despesasReceitas_[0]->isChecked() && despesasReceitas_[1]->isChecked();
    despesasReceitas_[2]->setEnabled(both);
    // Unticking the third box when it is disabled means a request never asks to separate with only
    // one kind ticked.
    if (!both)
        despesasReceitas_[2]->setChecked(false);
}

QString YearEndWindow::codCondominio() const
{
    return condominio_->currentIndex() >= 0 ? condominio_->currentData().toString() : QString();
}

void YearEndWindow::mostraExercicioCondominio()
{
    const std::optional<int> year = budgets::currentExercise(session_.db(), codCondominio());
    // A year is padded on the left with '_' to the four places of the mask, so 999 becomes "_999".
    // With no exercise, the box is emptied.
    exercicio_->setMaskedText(year ? QString::number(*year).rightJustified(4, QLatin1Char('_')) : QString());
}

void YearEndWindow::mostraPeriodoOrcamento()
{
    // When the exercise box holds no number, year 0 makes budgetDates return none, and both date
    // boxes are emptied.
    const int year = exercicio().value_or(0);
    std::optional<BudgetDates> budget;
    run(setup_.location, [&] { budget = budgetDates(session_.db(), codCondominio(), year); });
    dtInicial_->setMaskedText(budget ? dates::format(budget->start) : QString());
    dtFinal_->setMaskedText(budget ? dates::format(budget->end) : QString());
}

void YearEndWindow::imprimeListagem()
{
    const Report report = chosen();
    const auto procedure = reports_.find(report);
    if (procedure == reports_.end())
        return;
    // Only the balance sheet skips the exercise check. The condominium check uses the combo's
    // shown text.
    const int refusal = printRefusal(condominio_->currentText(), dtFinal_->maskedText(), exercicio_->maskedText(),
                                     report != Balanco);
    // A missing condominium gives an information message rather than a warning.
    if (refusal == txt::PorFavorPreenchaOCondominio)
        return tell(session_.text(refusal), MessageKind::Information);
    if (refusal != 0) {
        warn(refusal);
        // An invalid end date is cleared as well as warned about.
        if (refusal == txt::DataInvalida)
            dtFinal_->setMaskedText(QString());
        return;
    }
    run(setup_.location, procedure->second);
}

std::optional<QDate> YearEndWindow::ate() const
{
    const auto box = dates::readBox(dtFinal_->maskedText());
    // An empty or invalid box gives nullopt, which the requests read as "to the budget's end".
    if (box && box.value().isValid())
        return box.value();
    return std::nullopt;
}

std::optional<int> YearEndWindow::exercicio() const
{
    bool ok = false;
    const int year = exercicio_->maskedText().trimmed().toInt(&ok);
    return ok ? std::optional<int>(year) : std::nullopt;
}

TitleYear YearEndWindow::titleYear() const
{
    // When the first button is checked, or none is, the title shows the exercise year.
    return cabecalho_[1]->isChecked() ? TitleYear::Intervalo
           : cabecalho_[2]->isChecked() ? TitleYear::SemAno
                                        : TitleYear::Exercicio;
}

void YearEndWindow::runReport(const listings::Listing& listing)
{
    // A refusal that names field 0 changes no box.
    listings::ui::runListing(this, session_, listing, [this](int field) {
        if (field == kCondominioField) {
            condominio_->setFocus();
        } else if (field == kAteField) {
            dtFinal_->setMaskedText(QString());
            dtFinal_->setFocus();
        }
    });
}

void YearEndWindow::balanco()
{
    BalanceSheetRequest request;
    request.condominio = codCondominio();
    request.data = ate();
    // The balance sheet's request takes only whether the exercise box holds a year, not the year
    // itself.
    request.exercicio = exercicio().has_value();
    // The lambda captures the request by value, so the listing runs on the boxes as they were when
    // Imprimir was pressed.
    runReport([request](db::Database& db, const listings::ListingContext& context) {
        return balanceSheetListing(db, request, context);
    });
}

void YearEndWindow::justificacao()
{
    // Neither kind ticked: the report covers both, and says so on screen.
    if (!despesasReceitas_[0]->isChecked() && !despesasReceitas_[1]->isChecked()) {
        // These checks fire separarFollows, which enables the separate option.
        despesasReceitas_[0]->setChecked(true);
        despesasReceitas_[1]->setChecked(true);
    }
    JustificationRequest request;
    request.condominio = codCondominio();
    request.exercicio = exercicio().value_or(0);
    request.ate = ate();
    // When neither zones nor common expenses is chosen, the layout is SemZonas.
    request.layout = option1_[0]->isChecked()   ? JustificationLayout::PorZonas
                     : option1_[2]->isChecked() ? JustificationLayout::DespesasComuns
                                                : JustificationLayout::SemZonas;
    request.somenteOrcamento = chkTipo_->isChecked();
    request.despesas = despesasReceitas_[0]->isChecked();
    request.receitas = despesasReceitas_[1]->isChecked();
    request.separar = despesasReceitas_[2]->isChecked();
    request.valoresZero = valoresZero_->isChecked();
    request.titulo = titleYear();
    runReport([request](db::Database& db, const listings::ListingContext& context) {
        return justificationListing(db, request, context);
    });
}

void YearEndWindow::analise(bool comBalanco)
{
    AnalysisRequest request;
    request.condominio = codCondominio();
    request.exercicio = exercicio().value_or(0);
    request.ate = ate();
    request.titulo = titleYear();
    request.analiseCaixa = analiseCaixa_->isChecked();
    request.analiseEcon = analiseEcon_->isChecked();
    request.comBalanco = comBalanco;
    // The zone grouping applies only to the analysis without the balance sheet. For the other one,
    // option3_ is ignored.
    request.porZonas = !comBalanco && option3_[0]->isChecked();
    runReport([request](db::Database& db, const listings::ListingContext& context) {
        return analysisListing(db, request, context);
    });
}

void YearEndWindow::balancoFraccoes()
{
    FractionBalanceRequest request;
    request.condominio = codCondominio();
    request.exercicio = exercicio().value_or(0);
    request.ate = ate();
    request.porPagador = separarPagadores_->isChecked();
    // Zones are used only when "agrupar por zonas" is checked.
    request.porZonas = option4_[0]->isChecked();
    request.titulo = titleYear();
    runReport([request](db::Database& db, const listings::ListingContext& context) {
        return fractionBalanceListing(db, request, context);
    });
}

void YearEndWindow::balancoTerceiros()
{
    ThirdPartyBalanceRequest request;
    request.condominio = codCondominio();
    request.exercicio = exercicio().value_or(0);
    request.ate = ate();
    request.porZonas = agruparZonas_[0]->isChecked();
    request.excluirNulos = excluirSaldosNulos_->isChecked();
    request.titulo = titleYear();
    runReport([request](db::Database& db, const listings::ListingContext& context) {
        return thirdPartyBalanceListing(db, request, context);
    });
}

void YearEndWindow::resultados(bool bancos)
{
    TrialBalanceRequest request;
    request.condominio = codCondominio();
    request.exercicio = exercicio().value_or(0);
    request.ate = ate();
    request.titulo = titleYear();
    // The same request serves both reports. Only the bank rows depend on this flag.
    request.bancos = bancos;
    runReport([request](db::Database& db, const listings::ListingContext& context) {
        return trialBalanceListing(db, request, context);
    });
}

void YearEndWindow::limparCampos()
{
    // Setting index -1 here does not refill the exercise or dates, so each box is emptied
    // explicitly.
    condominio_->setCurrentIndex(-1);
    exercicio_->setMaskedText(QString());
    dtInicial_->setMaskedText(QString());
    dtFinal_->setMaskedText(QString());
    // Only the chosen report's criteria go back to their start values. The other reports' criteria
    // keep what the user set.
    switch (chosen()) {
    case Justificacao:
        option1_[1]->setChecked(true);
        for (QCheckBox* c : despesasReceitas_)
            c->setChecked(true);
        // Called explicitly so the third box ends up enabled after the checks above.
        separarFollows();
        chkTipo_->setChecked(true);
        valoresZero_->setChecked(false);
        break;
    case BalancoFraccoes: option4_[1]->setChecked(true); break;
    case BalancoTerceiros:
        // Checking "sem zonas" shows the box that excludes null balances, through the connection
        // made in the constructor.
        agruparZonas_[1]->setChecked(true);
        excluirSaldosNulos_->setChecked(false);
        break;
    case AnaliseExercicio1:
        option3_[1]->setChecked(true);
        analiseCaixa_->setChecked(true);
        analiseEcon_->setChecked(false);
        break;
    // Reports 4 to 7 have no criteria to reset.
    default: break;
    }
    condominio_->setFocus();
}

} // namespace lumiro::yearend::ui
