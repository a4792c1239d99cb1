/*
 * Drives the zone-split part of an expense window: four options choose how an amount is split, and
 * a grid lists each zone's permilage, fractions, mark and amount. grelha_ holds the rows' state.
 * Each change edits grelha_ first, then escreve copies the mark and amount columns into the grid,
 * while carrega writes every column. The split is computed by reparte inside aplica, which the
 * owner calls after repartir is emitted. verifica checks the zones' sum against the total and asks
 * the user through pergunta. In Manual mode, keys typed on a marked row's amount cell edit that
 * amount through typedIntoCell.
 */
#include "ZonePanel.h"

#include "budgets/ZoneSplit.h"

#include "core/TextIds.h"
#include "core/ui/DataGrid.h"
#include "core/ui/FormBoxes.h"
#include "core/ui/MessageBox.h"

#include <QAction>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

namespace lumiro::expenses::ui {

namespace {
namespace FILE_LOCAL {
// The zone grid's columns.
enum Column { Chave = 0, Nome, Permilagem, Fraccoes, Seleccionada, Valor };
const QString kMarca = QStringLiteral("X");
} // namespace FILE_LOCAL
} // namespace

using lumiro::ui::named;

ZonePanel::ZonePanel(Session& session, QWidget* parent)
    : QObject(parent)
    , session_(session)
{
    const auto t = [&session](int id) { return session.text(id); };
    opcoes_ = named(new QGroupBox(t(txt::ReparticaoEntreAsZonas), parent), QStringLiteral("FrameReparticao"));
    optOrcFact_ = named(new QRadioButton(t(txt::ProporcOrcamento), opcoes_), QStringLiteral("OptPropOrcFact"));
    optPropor_ = named(new QRadioButton(t(txt::Proporcional), opcoes_), QStringLiteral("OptPropor"));
    optEquit_ = named(new QRadioButton(t(txt::Equitativa), opcoes_), QStringLiteral("OptEquit"));
    optMan_ = named(new QRadioButton(t(txt::Manual), opcoes_), QStringLiteral("OptMan"));
    // The first option starts checked, so metodo gives Orcamento until something else is chosen.
    optOrcFact_->setChecked(true);
    auto* ol = new QHBoxLayout(opcoes_);
    for (QRadioButton* o : {optOrcFact_, optPropor_, optEquit_, optMan_})
        ol->addWidget(o);

    zonas_ = named(new QGroupBox(t(txt::Zonas), parent), QStringLiteral("Frame5"));
    // The key column has width 0, so it is kept in the model but not seen.
    grid_ = named(new lumiro::ui::DataGrid({{QString(), 0},
                                            {t(txt::Descricao_10696), 160},
                                            {t(txt::Permilagem), 70, Qt::AlignRight | Qt::AlignVCenter,
                                             lumiro::ui::DataGrid::perMilleSample()},
                                            {t(txt::NFraccoes), 60, Qt::AlignRight | Qt::AlignVCenter},
                                            {t(txt::Seleccionado), 60, Qt::AlignCenter},
                                            {t(txt::Valor), 80, Qt::AlignRight | Qt::AlignVCenter}},
                                           zonas_),
                  QStringLiteral("Quadro"));
    lumiro::ui::headerBand(grid_);
    grid_->setSelectionBehavior(QAbstractItemView::SelectItems);
    // With ActionsContextMenu, the two actions added below become the grid's right-click menu.
    grid_->setContextMenuPolicy(Qt::ActionsContextMenu);
    seleccionarTudo_ = named(new QAction(t(txt::SelecionarTudo), grid_), QStringLiteral("SelecionarTudo"));
    limparTudo_ = named(new QAction(t(txt::LimparTudo_12911), grid_), QStringLiteral("LimparTudo"));
    grid_->addAction(seleccionarTudo_);
    grid_->addAction(limparTudo_);
    // The filter is what lets amounts be typed in Manual mode.
    grid_->installEventFilter(this);
    auto* zl = new QVBoxLayout(zonas_);
    zl->addWidget(grid_);

    // Unlike the other three options, this one re-splits without marking every zone first.
    connect(optOrcFact_, &QRadioButton::clicked, this, &ZonePanel::repartir);
    for (QRadioButton* o : {optPropor_, optEquit_, optMan_})
        connect(o, &QRadioButton::clicked, this, [this] {
            // Every zone takes part again; "Manual" keeps what was typed.
            marcaTodas();
            escreve();
            emit repartir();
        });
    connect(grid_, &QAbstractItemView::doubleClicked, this,
            [this](const QModelIndex& index) { duploClique(index.row(), index.column()); });
    // On an empty grid nothing happens; otherwise every zone gets the same mark and the last row
    // is selected.
    const auto todas = [this](bool marcada) {
        if (grelha_.empty())
            return;
        for (ZonaGrelha& z : grelha_)
            z.marcada = marcada;
        escreve();
        grid_->selectRow(int(grelha_.size()) - 1);
    };
    connect(seleccionarTudo_, &QAction::triggered, this, [todas] { todas(true); });
    connect(limparTudo_, &QAction::triggered, this, [todas] { todas(false); });
}

void ZonePanel::carrega(const Grelha& grelha)
{
    grelha_ = grelha;
    std::vector<QStringList> rows;
    for (const ZonaGrelha& z : grelha_)
        rows.push_back({QString::number(z.codZona), z.nome, z.permilagem.format(4, false), QString::number(z.fraccoes),
                        z.marcada ? FILE_LOCAL::kMarca : QString(), z.valor});
    grid_->setRows(std::move(rows));
}

void ZonePanel::escreve()
{
    // The loop is bounded by both sizes, so a grid with fewer rows than grelha_ is never written
    // past its end.
    for (std::size_t i = 0; i < grelha_.size() && int(i) < grid_->rowCount(); ++i) {
        grid_->gridModel()->setText(int(i), FILE_LOCAL::Seleccionada, grelha_[i].marcada ? FILE_LOCAL::kMarca : QString());
        grid_->gridModel()->setText(int(i), FILE_LOCAL::Valor, grelha_[i].valor);
    }
}

void ZonePanel::marcaTodas()
{
    for (ZonaGrelha& z : grelha_)
        z.marcada = true;
}

void ZonePanel::mostraLinhas(const std::vector<LinhaDespesa>& linhas)
{
    // An empty list leaves the marks and amounts as they were.
    if (linhas.empty())
        return;
    for (ZonaGrelha& z : grelha_) {
        z.marcada = false;
        z.valor.clear();
    }
    // Each line goes to its own zone's row, by key: zones of one name stay apart.
    for (const LinhaDespesa& l : linhas)
        for (ZonaGrelha& z : grelha_)
            if (z.codZona == l.codZona && !l.valor.isZero()) {
                z.marcada = true;
                z.valor = l.valor.roundHalfAway(2).format(2, false);
            }
    escreve();
}

Metodo ZonePanel::metodo() const
{
    // The first option means Facturacao or Orcamento according to baseFacturacao_. With no option
    // checked, the result falls through to Proporcional.
    if (optOrcFact_->isChecked())
        return baseFacturacao_ ? Metodo::Facturacao : Metodo::Orcamento;
    if (optEquit_->isChecked())
        return Metodo::Equitativa;
    if (optMan_->isChecked())
        return Metodo::Manual;
    return Metodo::Proporcional;
}

void ZonePanel::mostraMetodo(Metodo metodo)
{
    switch (metodo) {
    case Metodo::Orcamento:
    case Metodo::Facturacao:
        // The first option's label follows the base, through setBaseFacturacao.
        setBaseFacturacao(metodo == Metodo::Facturacao);
        optOrcFact_->setChecked(true);
        break;
    case Metodo::Proporcional: optPropor_->setChecked(true); break;
    case Metodo::Equitativa: optEquit_->setChecked(true); break;
    case Metodo::Manual: optMan_->setChecked(true); break;
    }
}

void ZonePanel::setBaseFacturacao(bool facturacao)
{
    baseFacturacao_ = facturacao;
    optOrcFact_->setText(session_.text(facturacao ? txt::ProporcAFacturacao : txt::ProporcOrcamento));
}

void ZonePanel::activaPrimeira(bool activa)
{
    optOrcFact_->setEnabled(activa);
}

void ZonePanel::escolheProporcional()
{
    optPropor_->setChecked(true);
    marcaTodas();
    escreve();
}

void ZonePanel::limpa()
{
    // The first option is enabled again, since aplica may have disabled it, and mostraMetodo
    // resets the base to Orcamento.
    optOrcFact_->setEnabled(true);
    mostraMetodo(Metodo::Orcamento);
    for (ZonaGrelha& z : grelha_) {
        z.marcada = false;
        z.valor.clear();
    }
    escreve();
}

void ZonePanel::aplica(const Reparticao& pedido)
{
    // Without billing data, the first option is disabled and Proporcional is checked, but repartir
    // is not emitted.
    if (reparte(grelha_, pedido) == Resultado::SemFacturacao) {
        optOrcFact_->setEnabled(false);
        optPropor_->setChecked(true);
    }
    escreve();
}

void ZonePanel::duploClique(int row, int column)
{
    // Marks toggle only in the mark column, on a row within grelha_, and never while the first
    // option is checked.
    if (column != FILE_LOCAL::Seleccionada || row < 0 || std::size_t(row) >= grelha_.size() || optOrcFact_->isChecked())
        return;
    ZonaGrelha& z = grelha_[std::size_t(row)];
    z.marcada = !z.marcada;
    // A newly marked zone shows the default Money's text; an unmarked zone's amount is cleared.
    z.valor = z.marcada ? Money().format(2, false) : QString();
    escreve();
    // Manual keeps the amounts as typed; only Proporcional and Equitativa ask for a new split.
    if (optPropor_->isChecked() || optEquit_->isChecked())
        emit repartir();
}

bool ZonePanel::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != grid_ || event->type() != QEvent::KeyPress || !optMan_->isChecked())
        return QObject::eventFilter(watched, event);
    const QModelIndex current = grid_->currentIndex();
    const int row = current.row();
    if (current.column() != FILE_LOCAL::Valor || row < 0 || std::size_t(row) >= grelha_.size()
        || !grelha_[std::size_t(row)].marcada)
        return QObject::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    // Return or Enter moves to the next row's amount cell and stays put on the last row; the key
    // is consumed either way.
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
        if (std::size_t(row) + 1 < grelha_.size())
            grid_->setCurrentIndex(grid_->model()->index(row + 1, FILE_LOCAL::Valor));
        return true;
    }
    const bool backspace = key->key() == Qt::Key_Backspace;
    const QString text = key->text();
    // Keys with no single printable character, such as arrows, pass on to the grid.
    if (!backspace && (text.size() != 1 || !text[0].isPrint()))
        return QObject::eventFilter(watched, event); // moving about the grid
    QString& cell = grelha_[std::size_t(row)].valor;
    // When typedIntoCell rejects the key, the cell is unchanged but the key is still consumed.
    if (const std::optional<QString> typed =
            budgets::typedIntoCell(cell, backspace ? QChar() : text[0], backspace, true)) {
        cell = *typed;
        escreve();
    }
    return true;
}

bool ZonePanel::verifica(QWidget* janela, QLineEdit* valor)
{
    QString texto = valor->text();
    // verificaSomaZonas may rewrite texto, the total, and the zone rows. A nonzero result is a
    // message id, which is shown as a warning.
    const int recusa = verificaSomaZonas(grelha_, texto, [&](Money soma) { return pergunta(janela, soma); });
    if (recusa != 0) {
        lumiro::ui::mostraMensagem(janela, session_, recusa, MessageKind::Warning);
        return false;
    }
    // The total field is written back only when its text changed.
    if (texto != valor->text())
        valor->setText(texto);
    escreve();
    return true;
}

AcertoZonas ZonePanel::pergunta(QWidget* janela, Money soma) const
{
    // The window stays disabled while the question is open.
    janela->setEnabled(false);
    const int escolha = lumiro::ui::mensagemBotoes(
        janela, perguntaReparticao(soma, session_.languageOffset),
        {session_.text(txt::ActTotal), session_.text(txt::ActZonas), session_.text(txt::Cancelar)},
        session_.languageOffset);
    janela->setEnabled(true);
    // Button 3 maps to ActTotal and 4 to ActZonas; any other answer maps to Cancelar.
    return escolha == 3 ? AcertoZonas::ActTotal : escolha == 4 ? AcertoZonas::ActZonas : AcertoZonas::Cancelar;
}

} // namespace lumiro::expenses::ui
