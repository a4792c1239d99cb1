#pragma once

#include "expenses/ExpenseRecords.h"
#include "expenses/ZoneSplit.h"

#include "core/Session.h"

#include <QObject>

#include <vector>

class QAction;
class QGroupBox;
class QLineEdit;
class QRadioButton;
class QWidget;

namespace lumiro::ui {
class DataGrid;
} // namespace lumiro::ui

namespace lumiro::expenses::ui {

// The split of the expense record over its zones: the options "Repartição
// entre as zonas" and the zone grid "Quadro" bound to ZoneSplit. A double
// click on the mark column chooses or drops a zone (not under the first
// option), the grid's menu marks or clears every zone, and under "Manual"
// the shares are typed into the value column. The window builds the split's
// request (it knows the value, the heading and the processing) when the
// panel asks for it with `repartir`.
class ZonePanel : public QObject {
    Q_OBJECT
public:
    ZonePanel(Session& session, QWidget* parent);

    QGroupBox* opcoes() const { return opcoes_; }
    QGroupBox* zonas() const { return zonas_; }
    lumiro::ui::DataGrid* grid() const { return grid_; }
    QAction* seleccionarTudo() const { return seleccionarTudo_; }
    QAction* limparTudo() const { return limparTudo_; }

    // The condominium's zones, each marked, without shares.
    void carrega(const Grelha& grelha);
    const Grelha& grelha() const { return grelha_; }
    // A stored document's lines: each zone with a share marked with it, by
    // zone key; without lines the grid stays.
    void mostraLinhas(const std::vector<LinhaDespesa>& linhas);

    // The option selected, the first one's basis counted.
    Metodo metodo() const;
    // Selects the option of a method (a stored document's).
    void mostraMetodo(Metodo metodo);
    // What the first option splits by: false the heading's budget, true what
    // the processing billed; its caption follows.
    void setBaseFacturacao(bool facturacao);
    bool baseFacturacao() const { return baseFacturacao_; }
    // The first option enabled or disabled.
    void activaPrimeira(bool activa);
    // Selects "Proporcional" with every zone marked (no split yet).
    void escolheProporcional();
    // Every zone unmarked and without a share; the first option enabled,
    // on the budget basis and selected (the window cleared).
    void limpa();

    // Splits by the request; when nothing was billed, the first option is
    // disabled and "Proporcional" selected.
    void aplica(const Reparticao& pedido);

    // The check before a save: true when the marked shares add up to the
    // value box or the user corrected the value ("Act. total") or the first
    // zone ("Act. zonas"); false when the user cancelled ("Documento não
    // lançado!") or a share is not a number ("Valor inválido!"). An empty
    // value box passes. `janela` is disabled while the question is open.
    bool verifica(QWidget* janela, QLineEdit* valor);
    // The question "Repartição de Valores" with its three buttons, `janela`
    // disabled while it is open.
    AcertoZonas pergunta(QWidget* janela, Money soma) const;

signals:
    // The shares must be computed again (an option clicked, a zone chosen or
    // dropped): the window calls aplica with its request.
    void repartir();

private:
    void escreve();
    void marcaTodas();
    void duploClique(int row, int column);

    Session& session_;
    Grelha grelha_;
    bool baseFacturacao_ = false;
    QGroupBox* opcoes_ = nullptr;
    QGroupBox* zonas_ = nullptr;
    lumiro::ui::DataGrid* grid_ = nullptr;
    QRadioButton* optOrcFact_ = nullptr;
    QRadioButton* optPropor_ = nullptr;
    QRadioButton* optEquit_ = nullptr;
    QRadioButton* optMan_ = nullptr;
    QAction* seleccionarTudo_ = nullptr;
    QAction* limparTudo_ = nullptr;
};

} // namespace lumiro::expenses::ui
