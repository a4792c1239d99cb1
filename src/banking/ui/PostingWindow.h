#pragma once

#include "banking/Postings.h"
#include "core/Rights.h"
#include "core/Session.h"

#include <QDialog>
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


// The generation dialog "FrmLancamento": the marked documents it is given
// become movements of the account chosen, one for them all or one each,
// with an automatic or a typed description.
class PostingDialog : public QDialog {
    Q_OBJECT
public:
    // PreencheDadosporDefeito: the posting window's condominium (its text;
    // empty for none) and the condominiums of the marked rows.
    PostingDialog(Session& session, const QString& condominio, const QStringList& condominiosMarcados,
                  std::vector<PostingRow> marcados, QWidget* parent = nullptr);

    // ValidaLancamento ("Gerar movimento"): the checks, then the generation;
    // closes after its success.
    void gerar();

private:
    void condominioChosen(const QString& code);
    void modoChosen();
    void descricaoChosen();

    Session& session_;
    QStringList codigos_;
    std::vector<PostingRow> marcados_;
    lumiro::ui::CondominiumBox* condominio_ = nullptr;
    QComboBox* banco_ = nullptr;
    QRadioButton* automatica_ = nullptr;
    QRadioButton* outra_ = nullptr;
    QLineEdit* descricao_ = nullptr;
    QRadioButton* dataDocumento_ = nullptr;
    QRadioButton* individual_ = nullptr;
    QRadioButton* unico_ = nullptr;
    lumiro::ui::MaskedBox* desde_ = nullptr;
    lumiro::ui::MaskedBox* desdeMovimento_ = nullptr;
};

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
