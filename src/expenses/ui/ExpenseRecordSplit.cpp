// The expense record's heading, its budget and the split over the zones:
// the processing and heading chosen, the budget figures and notes shown,
// and the split's request built from the boxes for the zone panel.
#include "ExpenseRecordWindow.h"

#include "expenses/ui/ExpenseBudgetFigures.h"
#include "expenses/ui/ZonePanel.h"

#include "core/ui/CondominiumBox.h"
#include "core/ui/ErrorReporter.h"
#include "core/ui/MessageBox.h"
#include "core/ui/NamedCombo.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

namespace lumiro::expenses::ui {

// Loads the condominium's zone grid, then splits the current value over it again.
void ExpenseRecordWindow::carregaZonas(const QString& codigo)
{
    zonas_->carrega(grelhaDoCondominio(session_.db(), codigo));
    reparteValor();
}

// Builds a split request from the boxes and gives it to the zone panel. It returns at once while
// escrevendo_ is set, so boxes being filled in code do not cause splits.
void ExpenseRecordWindow::reparteValor()
{
    if (escrevendo_)
        return;
    lumiro::ui::runAction(this, session_, QStringLiteral("1262"), [&] {
        Reparticao pedido;
        pedido.metodo = zonas_->metodo();
        // A blank value box leaves the request's value as Reparticao has it by default.
        if (const QString valor = valor_->text().trimmed(); !valor.isEmpty())
            pedido.valor = Money::parse(valor);
        pedido.soOrcamentadas = figuras_->aplicada();
        const QString codigo = codigoCondominio();
        if (pedido.metodo == Metodo::Orcamento) {
            // The budget method needs a condominium; without one this return leaves the action
            // before anything is applied.
            if (codigo.isEmpty())
                return;
            pedido.orcamento = orcamentoPorZona(session_.db(), codigo, exercicio_->text(), rubrica_->key());
        }
        // Billing with no processing chosen still applies the request, only without billed
        // amounts.
        if (pedido.metodo == Metodo::Facturacao && processamento_->currentIndex() >= 0)
            pedido.facturado = facturadoPorZona(session_.db(), processamento_->currentData().toLongLong());
        zonas_->aplica(pedido);
    });
}

bool ExpenseRecordWindow::verificaReparticao()
{
    return zonas_->verifica(this, valor_);
}

void ExpenseRecordWindow::processamentoEscolhido()
{
    lumiro::ui::runAction(this, session_, QStringLiteral("1262"), [&] {
        // No row, or only spaces typed, hides the budget fields; a chosen row decides by its
        // processing's type.
        const int i = processamento_->currentIndex();
        if (i < 0 || processamento_->currentText().trimmed().isEmpty())
            mostraCamposOrcamento(false);
        else
            mostraTipoProcessamento(processamento_->itemData(i).toLongLong());
    });
    // The split follows in every case, outside the action.
    reparteValor();
}

void ExpenseRecordWindow::mostraTipoProcessamento(std::int64_t codProcessamento)
{
    // A budget processing splits by the heading's budget and shows it; any
    // other by what it billed.
    const bool orcamento = tipoDoProcessamento(session_.db(), codProcessamento) == QLatin1String("O");
    mostraCamposOrcamento(orcamento);
    zonas_->setBaseFacturacao(!orcamento);
}

void ExpenseRecordWindow::mostraCamposOrcamento(bool visivel)
{
    // Goes on to orcamentadasClicado only when figuras_->mostra returns true and no box is being
    // filled in code.
    if (figuras_->mostra(visivel) && !escrevendo_)
        orcamentadasClicado();
}

// Reloads the heading list, either all headings of the mode or only those budgeted for the
// condominium and exercise. continua records whether the current key is among the new rows. For
// example, key 12 against rows 3 and 7 leaves continua false, so the choice is cleared. Key 0 is
// never cleared.
void ExpenseRecordWindow::carregaRubricas(bool soOrcamentadas)
{
    const std::vector<Escolha> escolhas =
        soOrcamentadas ? rubricasOrcamentadas(session_.db(), codigoCondominio(), exercicio_->text(), despesa_.receita)
                       : rubricasDoModo(session_.db(), despesa_.receita);
    lumiro::ui::NamedCombo::Rows rows;
    bool continua = false;
    for (const Escolha& e : escolhas) {
        rows.emplace_back(e.chave, e.nome);
        continua = continua || e.chave == rubrica_->key();
    }
    rubrica_->setRows(rows);
    // A heading the list no longer offers is dropped.
    if (rubrica_->key() != 0 && !continua)
        rubrica_->setChoice(0, QString());
}

// Handles the budgeted-only tick. With the figures shown and the tick off, the notes are hidden,
// the first zone option is disabled, and a budget or billing method falls back to proportional.
// The figures are also zeroed.
void ExpenseRecordWindow::orcamentadasClicado()
{
    reparteValor();
    lumiro::ui::runAction(this, session_, QStringLiteral("1262"), [&] {
        const bool marcada = figuras_->marcada();
        if (figuras_->visivel() && !marcada) {
            // Every heading offered: no budget to split by or to show.
            mostraNotas(QString());
            zonas_->activaPrimeira(false);
            const Metodo m = zonas_->metodo();
            if (m == Metodo::Orcamento || m == Metodo::Facturacao)
                zonas_->escolheProporcional();
            figuras_->zera();
        }
        if (!figuras_->visivel())
            mostraNotas(QString());
        figuras_->pintaFundo();
        carregaRubricas(marcada);
    });
    // Split again because carregaRubricas may have dropped the heading the first split used.
    reparteValor();
    activaFrames();
}

void ExpenseRecordWindow::mostraNotas(const QString& notas)
{
    // The tooltip also holds the notes that notasRubrica shows; empty notes hide the button.
    notas_->setToolTip(notas);
    notas_->setVisible(!notas.isEmpty());
}

void ExpenseRecordWindow::mostraOrcamentadoDispendido()
{
    const QString codigo = codigoCondominio();
    // Without a condominium, or with the tick off, the figures are zeroed and nothing is read.
    if (codigo.isEmpty() || !figuras_->marcada()) {
        figuras_->zera();
        return;
    }
    lumiro::ui::runAction(this, session_, QStringLiteral("1262"), [&] {
        const Orcamentado o = figuras_->le(codigo, exercicio_->text(), rubrica_->key());
        mostraNotas(o.notas);
        // Without a budget the first option has nothing to split by.
        zonas_->activaPrimeira(!o.valor.isZero());
        if (o.valor.isZero())
            zonas_->escolheProporcional();
    });
}

// The budget figures and the split need a condominium; the IRS check runs either way.
void ExpenseRecordWindow::rubricaEscolhida()
{
    if (!codigoCondominio().isEmpty()) {
        mostraOrcamentadoDispendido();
        reparteValor();
    }
    verificaIRS();
}

// Only a revenue with a heading chosen can show the box. Visibility and tick take the same value,
// so a heading subject to IRS starts ticked.
void ExpenseRecordWindow::verificaIRS()
{
    bool irs = false;
    if (despesa_.receita && rubrica_->key() != 0)
        lumiro::ui::runAction(this, session_, QStringLiteral("1262"), [&] { irs = rubricaComIRS(session_.db(), rubrica_->key()); });
    irs_->setVisible(irs);
    irs_->setChecked(irs);
}

void ExpenseRecordWindow::notasRubrica()
{
    // With no notes there is nothing to show, and focus stays where it is.
    if (notas_->toolTip().isEmpty())
        return;
    lumiro::ui::mostraMensagem(this, notas_->toolTip(), MessageKind::Information, session_.languageOffset);
    rubrica_->setFocus();
}

} // namespace lumiro::expenses::ui
