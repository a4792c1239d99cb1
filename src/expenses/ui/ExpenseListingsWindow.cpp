/*
 * Builds a top-level window of listing filters (condominium, third party, heading, settlement,
 * processing kind, date range, listing kind and order), preset from the expense list's ListDesp.
 * Dates and names are checked as the user leaves each box. filtro() reads every box into a
 * FiltroListagem and returns nullopt at the first refusal. imprimir() then previews one of three
 * reports, chosen by the listing kind, under the window's caption. Database work runs inside
 * runAction, tagged with this window's location.
 */
#include "ExpenseListingsWindow.h"

#include "core/Formats.h"
#include "expenses/ExpenseForm.h"

#include "entities/ThirdParties.h"

#include "core/Dates.h"
#include "core/TextCompare.h"
#include "core/TextIds.h"
#include "core/ui/ComboValidation.h"
#include "core/ui/CondominiumBox.h"
#include "core/ui/ErrorReporter.h"
#include "core/ui/FormBoxes.h"
#include "core/ui/Leaving.h"
#include "core/ui/MaskedBox.h"
#include "core/ui/MessageBox.h"
#include "core/ui/NamedCombo.h"
#include "core/ui/report/Relatorios.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace lumiro::expenses::ui {

namespace {
namespace FILE_LOCAL {
// The location passed to every runAction call in this window.
const QString kLocation = QStringLiteral("frmListDesp");
} // namespace FILE_LOCAL
} // namespace

using lumiro::ui::named;

// Qt::Window keeps this widget a separate top-level window even though it has a parent.
ExpenseListingsWindow::ExpenseListingsWindow(Session& session, const ListDesp& preset, QWidget* parent)
    : QWidget(parent, Qt::Window)
    , session_(session)
    , receitas_(preset.receitas)
{
    using namespace lumiro::ui;
    const auto t = [&session](int id) { return session.text(id); };
    setObjectName(windows::ListDesp);
    setWindowTitle(t(receitas_ ? txt::ListagemDeReceitas : txt::ListagemDeDespesas));

    condominio_ = CondominiumBox::create(this, session, {.unknownText = txt::CondominioInexistente_10446},
                                         QStringLiteral("CmbCondominio"));
    fornecedor_ = named(new NamedCombo(this), QStringLiteral("cmbFornecedor"));
    rubrica_ = named(new NamedCombo(this), QStringLiteral("cmbRubrica"));
    pagamento_ = named(new QComboBox(this), QStringLiteral("cmbPagamento"));
    // The order of these items maps by index onto Liquidacao, both in liquidacaoEscolhida and in
    // filtro.
    pagamento_->addItems({t(txt::Todas), t(txt::LiquidadasPosteriormenteAoIntervaloDe), t(txt::LiquidadasNoIntervaloDeDatas),
                          t(txt::PorLiquidar)});
    processamento_ = named(new QComboBox(this), QStringLiteral("cmbProcessamento"));
    processamento_->addItems({t(txt::Orcamento), t(txt::FundoDeReserva), t(txt::Seguro), t(txt::Extraordinario)});
    // With no processing kind chosen, the index stays -1 and is passed as-is to tipoProcDaPosicao.
    processamento_->setCurrentIndex(-1);
    // Backspace in the processing kind leaves none chosen.
    lumiro::ui::clearsChoiceOnKeys(processamento_, {Qt::Key_Backspace});
    de_ = named(new MaskedBox(formats::kDateMask, this), QStringLiteral("mkbDtDe"));
    ate_ = named(new MaskedBox(formats::kDateMask, this), QStringLiteral("mkbDtAte"));
    listagem_ = named(new QComboBox(this), QStringLiteral("cmbListagem"));
    listagem_->addItems({t(txt::Resumida), t(txt::DetalhadaSZonas), t(txt::DetalhadaCZonas)});
    ordem_ = named(new QComboBox(this), QStringLiteral("cboOrder"));
    ordem_->addItems({t(txt::Data).trimmed(), t(txt::NDeLancamento)});
    liquidacao_ = named(new QCheckBox(t(txt::ConsiderarSomenteDespesasEmitidasNo), this), QStringLiteral("chkLiquidacao"));
    // The checkbox stays hidden until a settlement choice makes liquidacaoEscolhida show it.
    liquidacao_->setVisible(false);
    auto* nota = named(new QLabel(t(txt::AListagemResumidaNaoAtendeAo), this), QStringLiteral("lblNota"));
    nota->setWordWrap(true);
    auto* imprimir = named(new QPushButton(t(txt::Imprimir), this), QStringLiteral("btnImprimir"));
    auto* sair = named(new QPushButton(t(txt::Sair), this), QStringLiteral("btnSair"));
    // Without auto-default, Enter in a box does not click Imprimir or Sair.
    imprimir->setAutoDefault(false);
    sair->setAutoDefault(false);

    auto* grid = new QGridLayout;
    int row = 0;
    // Each call puts a label in column 0 and its box in column 1, then moves to the next row.
    const auto linha = [&](int label, QWidget* box) {
        grid->addWidget(new QLabel(t(label), this), row, 0);
        grid->addWidget(box, row++, 1);
    };
    linha(txt::Condominio, condominio_->combo());
    linha(txt::Terceiro, fornecedor_);
    linha(txt::Rubrica, rubrica_);
    linha(txt::Liquidacao, pagamento_);
    // The settlement checkbox gets its own row under the settlement choice, with no label.
    grid->addWidget(liquidacao_, row++, 1);
    linha(txt::TipoDeProcessamento, processamento_);
    linha(txt::DesdeODia, de_);
    linha(txt::AteAoDia, ate_);
    linha(txt::TipoDeListagem, listagem_);
    linha(txt::OrdenarPor, ordem_);
    grid->addWidget(nota, row++, 0, 1, 2);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch(1);
    botoes->addWidget(imprimir);
    botoes->addWidget(sair);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(botoes);

    // The combo already reached index 0 while its items were added, before this connection
    // existed, so the checkbox stays hidden until the user changes the settlement.
    connect(pagamento_, qOverload<int>(&QComboBox::currentIndexChanged), this, &ExpenseListingsWindow::liquidacaoEscolhida);
    connect(imprimir, &QPushButton::clicked, this, &ExpenseListingsWindow::imprimir);
    connect(sair, &QPushButton::clicked, this, &QWidget::close);
    onLeave(de_, [this] { return deixaData(de_); });
    onLeave(ate_, [this] { return deixaData(ate_); });
    // The names are checked against the table whose name is passed, TFornecedor or TRubrica.
    onLeave(fornecedor_, [this] { return deixaNome(fornecedor_, QStringLiteral("TFornecedor")); });
    onLeave(rubrica_, [this] { return deixaNome(rubrica_, QStringLiteral("TRubrica")); });

    runAction(this, session_, FILE_LOCAL::kLocation, [&] {
        fornecedor_->setRows(entities::ThirdPartyList::choices(session_.db()));
        NamedCombo::Rows rubricas;
        for (const Escolha& e : todasAsRubricas(session_.db()))
            rubricas.emplace_back(e.chave, e.nome);
        rubrica_->setRows(rubricas);
        // Both name combos start on key 0 with an empty name, which filtro reads as no filter.
        rubrica_->setChoice(0, QString());
        // The list's filters.
        if (!preset.condominio.trimmed().isEmpty())
            condominio_->choose(preset.condominio);
        fornecedor_->setChoice(0, QString());
        // The preset third party is chosen only if its key appears among the current choices;
        // otherwise the combo stays on key 0.
        if (preset.codFornecedor != 0)
            for (const auto& [key, name] : entities::ThirdPartyList::choices(session_.db()))
                if (key == preset.codFornecedor)
                    fornecedor_->setChoice(key, name);
    });
    // Preset dates that are invalid leave their box empty.
    if (preset.de.isValid())
        de_->setMaskedText(dates::format(preset.de));
    if (preset.ate.isValid())
        ate_->setMaskedText(dates::format(preset.ate));
    resize(520, 420);
}

void ExpenseListingsWindow::liquidacaoEscolhida()
{
    // With no item chosen, the index -1 is clamped to 0, the first settlement choice.
    const CaixaEmitidas caixa = caixaEmitidas(Liquidacao(std::max(pagamento_->currentIndex(), 0)));
    liquidacao_->setVisible(caixa.visivel);
    // The check state is written only when caixaEmitidas gives one; otherwise the user's tick
    // stays.
    if (caixa.marcada)
        liquidacao_->setChecked(*caixa.marcada);
}

bool ExpenseListingsWindow::deixaData(lumiro::ui::MaskedBox* box)
{
    if (dates::readBox(box->maskedText()))
        return true;
    lumiro::ui::mostraMensagem(this, session_, txt::DataInvalida, MessageKind::Warning);
    return false;
}

bool ExpenseListingsWindow::deixaNome(lumiro::ui::NamedCombo* combo, const QString& tabela)
{
    const QString nome = combo->name();
    // An empty name, or one that already carries a key, is accepted without asking the database.
    if (nome.isEmpty() || combo->key() != 0)
        return true;
    bool recusado = false;
    lumiro::ui::runAction(this, session_, FILE_LOCAL::kLocation, [&] {
        recusado = lumiro::ui::validaComboNome(combo, session_, validators::ComboSource::named(tabela));
    });
    // A refusal from validaComboNome keeps the leave from going through.
    if (recusado)
        return false;
    // A name typed in full chooses its first row.
    for (int i = 0; i < combo->count(); ++i)
        if (text::equals(combo->itemText(i).trimmed(), nome)) {
            // The combo takes the key from the matching row's data; if no row matches, the name is
            // accepted as typed, with key 0.
            combo->setChoice(combo->itemData(i).toLongLong(), combo->itemText(i));
            break;
        }
    return true;
}

std::optional<FiltroListagem> ExpenseListingsWindow::filtro()
{
    // A typed condominium that the box's check refuses stops the filter before anything else is
    // read.
    if (!condominio_->text().trimmed().isEmpty() && !condominio_->check())
        return std::nullopt;
    FiltroListagem f;
    f.condominio = condominio_->code();
    if (f.condominio.isEmpty()) {
        lumiro::ui::mostraMensagem(this, session_, txt::PorFavorSeleccioneUmCondominio, MessageKind::Warning);
        return std::nullopt;
    }
    // De is checked before Até, and the first unreadable one gets the focus back.
    for (lumiro::ui::MaskedBox* box : {de_, ate_})
        if (!dates::readBox(box->maskedText())) {
            lumiro::ui::mostraMensagem(this, session_, txt::DataInvalida, MessageKind::Warning);
            box->setFocus();
            return std::nullopt;
        }
    f.receitas = receitas_;
    // A name that names no row selects nothing (code 0).
    const auto chave = [](lumiro::ui::NamedCombo* combo) -> std::optional<std::int64_t> {
        if (combo->name().isEmpty())
            return std::nullopt;
        if (combo->key() != 0)
            return combo->key();
        for (int i = 0; i < combo->count(); ++i)
            if (text::equals(combo->itemText(i).trimmed(), combo->name()))
                return combo->itemData(i).toLongLong();
        return 0;
    };
    f.fornecedor = chave(fornecedor_);
    f.rubrica = chave(rubrica_);
    f.liquidacao = Liquidacao(std::max(pagamento_->currentIndex(), 0));
    f.soEmitidas = liquidacao_->isChecked();
    f.tipoProc = tipoProcDaPosicao(processamento_->currentIndex());
    // Both dates are readable here, since the loop above returned on any unreadable one.
    f.de = dates::readBox(de_->maskedText()).value();
    f.ate = dates::readBox(ate_->maskedText()).value();
    f.ordem = OrdemListagem(std::max(ordem_->currentIndex(), 0));
    return f;
}

void ExpenseListingsWindow::imprimir()
{
    const std::optional<FiltroListagem> f = filtro();
    if (!f)
        return;
    // The caption already reads "Listagem de Receitas" or "Listagem de Despesas", so each report
    // is titled to match.
    const auto titulos = lumiro::ui::report::ReportTitles::captioned(windowTitle());
    lumiro::ui::runAction(this, session_, FILE_LOCAL::kLocation, [&] {
        // The index is clamped to 0 and mapped onto TipoListagem in the same order as
        // cmbListagem's items.
        switch (TipoListagem(std::max(listagem_->currentIndex(), 0))) {
        case TipoListagem::Resumida:
            lumiro::ui::report::showReport(this, session_, kResumoDespesas, *f, titulos);
            break;
        case TipoListagem::SemZonas:
            lumiro::ui::report::showReport(this, session_, kListagemSemZonas, *f, titulos);
            break;
        case TipoListagem::ComZonas:
            lumiro::ui::report::showReport(this, session_, kListagemComZonas, *f, titulos);
            break;
        }
    });
}

} // namespace lumiro::expenses::ui
