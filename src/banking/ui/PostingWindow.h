#pragma once

#include "banking/Postings.h"
#include "banking/ui/PostingDialog.h"
#include "core/Rights.h"
#include "core/Session.h"

#include <QWidget>

#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace lumiro::ui {
class CondominiumBox;
class DataGrid;
class MarkColumn;
class MaskedBox;
} // namespace lumiro::ui

namespace lumiro::banking::ui {

// The posting window "FrmLancamentos": the documents of a period with the
// account each is posted to, the six totals, the marks, and the generation
// dialog for the marked rows. Generating needs the insert right on
// "Lancamentos".
class PostingWindow : public QWidget {
    Q_OBJECT
public:
    // The grid's columns.
    enum Column { ColCodigo, ColCondominio, ColTipo, ColNumero, ColData, ColEntidade, ColValor, ColForma, ColConta,
                  ColLancar, ColNDocumento };

    PostingWindow(Session& session, std::optional<rights::RightsRow> rights, QWidget* parent = nullptr);

    // "Ver todos os lançamentos": the checks, then the query.
    void consulta();
    // VisualizaLancamentos: the grid and the totals again.
    void visualizaLancamentos();
    // AbreGeracaoMovimentos ("Gerar movimentos"): the checks, then the
    // generation dialog over the marked rows; the grid is read again when it
    // closes.
    void geraMovimentos();

    lumiro::ui::DataGrid* grid() const { return grid_; }
    lumiro::ui::MarkColumn* marks() const { return marks_; }

private:
    PostingSelection selection() const;
    void showTotals(const PostingTotals& t);

    Session& session_;
    std::vector<PostingRow> rows_;
    QStringList condominiosSeleccionados_;
    lumiro::ui::CondominiumBox* condominio_ = nullptr;
    lumiro::ui::MaskedBox* desde_ = nullptr;
    lumiro::ui::MaskedBox* ate_ = nullptr;
    QCheckBox* recibos_ = nullptr;
    QCheckBox* creditos_ = nullptr;
    QCheckBox* receitas_ = nullptr;
    QCheckBox* despesas_ = nullptr;
    QListWidget* formasRecebimento_ = nullptr;
    QListWidget* formasPagamento_ = nullptr;
    QComboBox* tipo_ = nullptr;
    QPushButton* movimento_ = nullptr;
    QLabel* recLan_ = nullptr;
    QLabel* recNLan_ = nullptr;
    QLabel* recTot_ = nullptr;
    QLabel* desLan_ = nullptr;
    QLabel* desNLan_ = nullptr;
    QLabel* desTot_ = nullptr;
    lumiro::ui::DataGrid* grid_ = nullptr;
    lumiro::ui::MarkColumn* marks_ = nullptr;
};

} // namespace lumiro::banking::ui
