/*
 * Builds the summary-tables window and keeps its fields in step. Accepting a condominium fills in
 * its current exercise, its zones and the budget dates, and editing the exercise refreshes the
 * dates. Choosing a table enables the zone box only for the two quota tables. Imprimir gathers the
 * fields into a SummaryTableRequest, checks it with checkSummaryCriteria and hands the listing to
 * runListing, which can send focus back to the condominium.
 */
#include "SummaryTablesWindow.h"

#include "budgets/BudgetView.h"
#include "core/Formats.h"
#include "listings/CurrentAccountsLists.h"
#include "listings/ui/ListingRunner.h"

#include "budgets/Exercise.h"
#include "core/Dates.h"
#include "core/MessageKind.h"
#include "core/TextIds.h"
#include "core/ui/CondominiumBox.h"
#include "core/ui/Leaving.h"
#include "core/ui/MaskedBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

namespace lumiro::listings::ui {

using lumiro::ui::CondominiumBox;
using lumiro::ui::MaskedBox;

SummaryTablesWindow::SummaryTablesWindow(Session& session, QWidget* parent)
    : WorkWindow(session,
                 {.objectName = name(),
                  .captionText = txt::QuadrosResumo,
                  .commands = {{txt::Imprimir, QStringLiteral("btnImprimir")}},
                  .shape = Shape::Buttons,
                  .exitButton = true},
                 parent)
{
    condominio_ = CondominiumBox::create(this, session_, {}, QStringLiteral("cmbCondominio"));
    condominio_->combo()->setMinimumContentsLength(40);
    exercicio_ = new MaskedBox(QStringLiteral("####"), this);
    exercicio_->setObjectName(QStringLiteral("mkbExercicio"));
    inicio_ = new MaskedBox(formats::kDateMask, this);
    inicio_->setObjectName(QStringLiteral("mkbDtInicialOrcamento"));
    fim_ = new MaskedBox(formats::kDateMask, this);
    fim_->setObjectName(QStringLiteral("mkbDtFinalOrcamento"));
    zona_ = new QComboBox(this);
    zona_->setObjectName(QStringLiteral("cmbZona"));
    zona_->setMinimumContentsLength(25);
    // The captions are in SummaryTable order: table() reads button i back as SummaryTable(i), so
    // reordering one list without the other prints the wrong table.
    const std::array<int, 5> captions{txt::QuotasLiquidadas, txt::Despesas, txt::ReceitasExtraordinarias,
                                      txt::QuotasPorLiquidar, txt::DespesasPagas};
    auto* quadros = new QGroupBox(session_.text(txt::Quadros), this);
    quadros->setObjectName(QStringLiteral("Labels4"));
    auto* quadrosLayout = new QVBoxLayout(quadros);
    for (std::size_t i = 0; i < tabelas_.size(); ++i) {
        // The object names run from optListagem0 to optListagem4.
        tabelas_[i] = optionButton(captions[i], QStringLiteral("optListagem%1").arg(i));
        quadrosLayout->addWidget(tabelas_[i]);
        connect(tabelas_[i], &QRadioButton::clicked, this, [this] { tableChosen(); });
    }
    porTipo_ = checkBox(txt::SepararPorTipoDeProcessamento, QStringLiteral("chkSepararPorTipo"));

    row({label(txt::Condominio, QStringLiteral("Labels0")), condominio_->combo()});
    row({label(txt::Exercicio, QStringLiteral("Labels1")), exercicio_, label(txt::De_10676, QStringLiteral("Labels2")), inicio_,
         label(txt::Ate_12238, QStringLiteral("Labels3")), fim_});
    row({label(txt::Zona, QStringLiteral("Labels5")), zona_});
    row({quadros});
    row({porTipo_});

    connect(condominio_, &CondominiumBox::accepted, this, [this](const QString& code) { condominiumAccepted(code); });
    // The budget's dates follow every change of the exercise.
    connect(exercicio_, &QLineEdit::textChanged, this, [this] { showBudgetDates(); });
    // A blank box may be left (printing asks for the exercise); a year
    // partly typed may not.
    onLeave(exercicio_, [this] {
        // Leaving is allowed when exerciseBoxLeaves accepts the masked text. Otherwise the
        // ExercicioInvalido warning is shown and returning false refuses the leave.
        if (exerciseBoxLeaves(exercicio_->maskedText()))
            return true;
        warn(txt::ExercicioInvalido);
        return false;
    });
    // A condominium picked from the list takes the clerk on to its exercise.
    connect(condominio_->combo(), qOverload<int>(&QComboBox::activated), this, [this] {
        // A pick that yields no condominium code leaves the focus where it is.
        if (!condominio_->code().isEmpty())
            lumiro::ui::focusLater(exercicio_);
    });
    onCommand(0, [this] { imprime(); });

    // "Quotas liquidadas" is the table chosen on opening.
    tabelas_[0]->setChecked(true);
    // With no condominium yet, the zone box holds only its blank item.
    fillZones(QString());
}

SummaryTablesWindow::~SummaryTablesWindow() = default;

void SummaryTablesWindow::condominiumAccepted(const QString& code)
{
    const std::optional<int> year = budgets::currentExercise(session_.db(), code);
    // A condominium with no current exercise leaves the box blank.
    exercicio_->setMaskedText(year ? QString::number(*year) : QString());
    // Zones are filled before tableChosen, which clears them again when a non-quota table is
    // chosen.
    fillZones(code);
    tableChosen();
    showBudgetDates();
}

void SummaryTablesWindow::showBudgetDates()
{
    // Mask placeholders are stripped, so a partly typed "20__" is passed as "20". When no budget
    // dates are found, both date boxes are blanked.
    const std::optional<BudgetDates> dates =
        summaryBudgetDates(session_.db(), condominio_->code(), QString(exercicio_->maskedText()).remove(QLatin1Char('_')));
    inicio_->setMaskedText(dates ? dates::format(dates->inicio) : QString());
    fim_->setMaskedText(dates ? dates::format(dates->fim) : QString());
}

void SummaryTablesWindow::fillZones(const QString& code)
{
    zona_->clear();
    // The blank first item stands for no zone, and imprime reads a zone only at index 1 or beyond.
    zona_->addItem(QString());
    if (code.isEmpty())
        return;
    // Each zone's code rides as item data, which imprime reads back with toLongLong.
    for (const budgets::ZoneLine& z : budgets::zonesOf(session_.db(), code))
        zona_->addItem(z.nome, QVariant::fromValue<qlonglong>(z.codZona));
}

SummaryTable SummaryTablesWindow::table() const
{
    for (std::size_t i = 0; i < tabelas_.size(); ++i)
        if (tabelas_[i]->isChecked())
            return SummaryTable(i);
    // With no button checked, the first table is assumed.
    return SummaryTable::QuotasLiquidadas;
}

void SummaryTablesWindow::tableChosen()
{
    // The zone serves the quota tables only.
    const SummaryTable t = table();
    const bool quotas = t == SummaryTable::QuotasLiquidadas || t == SummaryTable::QuotasPorLiquidar;
    // A count of 0 or 1 means a non-quota table cleared the box or it holds only the blank item,
    // so the zones of the current condominium are read again.
    if (quotas && zona_->count() <= 1)
        fillZones(condominio_->code());
    else if (!quotas)
        zona_->clear();
    zona_->setEnabled(quotas);
}

void SummaryTablesWindow::imprime()
{
    // A condominium typed but not yet read is read first, as leaving its box would.
    if (!condominio_->text().trimmed().isEmpty() && condominio_->code().isEmpty() && !condominio_->check())
        return;
    // This point is reached only when check() succeeded or was not needed, since it runs only for
    // typed text that has no code yet.
    SummaryTableRequest request;
    request.condominio = condominio_->text();
    request.exercicio = QString(exercicio_->maskedText()).remove(QLatin1Char('_'));
    // The dates keep their mask text; only the exercise is stripped of placeholders.
    request.inicio = inicio_->maskedText();
    request.fim = fim_->maskedText();
    // A disabled box or the blank item leaves request.zona at its default.
    if (zona_->isEnabled() && zona_->currentIndex() > 0)
        request.zona = zona_->currentData().toLongLong();
    request.tabela = table();
    request.porTipo = porTipo_->isChecked();
    const Refusal refusal = checkSummaryCriteria(request);
    if (refusal) {
        // A refusal that points at the condominium is shown as information, and any other as a
        // warning.
        tell(session_.text(refusal.textId),
             refusal.focuses(SummaryTableField::Condominio) ? MessageKind::Information : MessageKind::Warning);
        return;
    }
    run(setup_.location, [this, request] {
        runListing(
            this, session_,
            [request](db::Database& db, const ListingContext& context) {
                return listings::listaQuadroResumo(db, request, context);
            },
            [this](int field) {
                // The listing can name a field to revisit, and only the condominium field moves
                // the focus.
                if (field == int(SummaryTableField::Condominio))
                    condominio_->combo()->setFocus();
            });
    });
}

} // namespace lumiro::listings::ui
