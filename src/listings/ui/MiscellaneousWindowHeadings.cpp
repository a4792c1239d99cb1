// The miscellaneous window's page "Rubricas Orçamentadas".
#include "listings/ui/MiscellaneousWindowPages.h"

#include "listings/BudgetedHeadings.h"
#include "listings/CurrentAccountsLists.h"
#include "listings/ui/ListingRunner.h"

#include "core/TextIds.h"
#include "core/ui/InputFilters.h"
#include "core/ui/MaskedBox.h"

#include <QComboBox>
#include <QLabel>

namespace lumiro::listings::ui {

using lumiro::ui::MaskedBox;

HeadingsPage::HeadingsPage(MiscellaneousWindow& window) : MiscellaneousPage(window, MiscellaneousWindow::Rubricas)
{
    rubrica_ = plainList(QStringLiteral("cmbRubrica"));
    // Editable but with NoInsert, so a typed name is never added to the list.
    rubrica_->setEditable(true);
    rubrica_->setInsertPolicy(QComboBox::NoInsert);
    lumiro::ui::filtraTexto(rubrica_);
    // Each heading's name is shown, with its key as the item's data.
    for (const auto& [key, nome] : namedRows(session_.db(), NamedList::Rubricas))
        rubrica_->addItem(nome, QVariant::fromValue<qlonglong>(key));
    gestor_ = userList(QStringLiteral("cmbGestor4"), false);
    // The mask takes four digits for the year.
    exercicio_ = new MaskedBox(QStringLiteral("####"), widget());
    exercicio_->setObjectName(QStringLiteral("mkbExercicio"));
    formato_ = plainList(QStringLiteral("cmbListagem4"));
    // The order is read by position in print(): index 0 is the summary and every other index the
    // detailed format.
    formato_->addItem(session_.text(txt::Resumida));
    formato_->addItem(session_.text(txt::Detalhada));

    row({label(txt::Rubrica, QStringLiteral("Labels13")), rubrica_});
    row({label(txt::Gestor_11073, QStringLiteral("Labels14")), gestor_});
    row({label(txt::Exercicio, QStringLiteral("Labels15")), exercicio_});
    row({label(txt::Formato, QStringLiteral("Labels16")), formato_});
    endRows();

    // A heading's name must be a heading's.
    onLeave(rubrica_, [this] {
        // An empty box and a name with a nonzero key are accepted. Any other name is wiped from
        // the box and warned of, and returning false keeps the focus there.
        const QString nome = rubrica_->currentText().trimmed();
        if (nome.isEmpty() || namedKey(session_.db(), NamedList::Rubricas, nome) != 0)
            return true;
        rubrica_->setCurrentIndex(-1);
        rubrica_->setEditText(QString());
        warn(txt::RegistoInexistente);
        return false;
    });
    chain(rubrica_, gestor_);
    chain(gestor_, exercicio_);
    chain(exercicio_, formato_);
    onEnter(formato_, [this] { runPage(); });
    reset();
    // reset() leaves the format unchosen; the opening page then proposes Resumida, while "Limpar"
    // leaves it at -1.
    formato_->setCurrentIndex(0);
}

void HeadingsPage::reset()
{
    rubrica_->setCurrentIndex(-1);
    rubrica_->setEditText(QString());
    gestor_->setCurrentIndex(-1);
    exercicio_->setMaskedText(QString());
    // With no format chosen, print() gives the detailed listing.
    formato_->setCurrentIndex(-1);
}

void HeadingsPage::clear()
{
    reset();
    rubrica_->setFocus();
}

void HeadingsPage::print()
{
    // The year is required: an empty or partly typed one is told and focused.
    if (!yearInBox(exercicio_->maskedText())) {
        tell(session_.text(txt::ExercicioEDePreenchimentoObrigatorio), MessageKind::Information);
        exercicio_->setFocus();
        return;
    }
    BudgetedHeadingsRequest request;
    request.exercicio = exercicio_->maskedText();
    // The heading goes as the text in the box, which the leave check kept to a known name or
    // empty.
    request.rubrica = rubrica_->currentText();
    request.gestor = gestor_->currentIndex() >= 0 ? gestor_->currentText() : QString();
    // Without a choice the format is the detailed one.
    request.detalhada = formato_->currentIndex() != 0;
    runListing(
        &window_, session_,
        [request](db::Database& db, const ListingContext& context) {
            return listings::listaRubricasOrcamentadas(db, request, context);
        },
        [this](int field) {
            // The field the listing names selects the box that takes the focus; None moves
            // nothing.
            switch (BudgetedHeadingsField(field)) {
            case BudgetedHeadingsField::Exercicio: exercicio_->setFocus(); break;
            case BudgetedHeadingsField::Rubrica: rubrica_->setFocus(); break;
            case BudgetedHeadingsField::Gestor: gestor_->setFocus(); break;
            case BudgetedHeadingsField::None: break;
            }
        });
}

} // namespace lumiro::listings::ui
