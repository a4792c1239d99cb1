#pragma once

#include "banking/Postings.h"
#include "core/Session.h"

#include <QDialog>

class QComboBox;
class QLineEdit;
class QRadioButton;

namespace lumiro::ui {
class CondominiumBox;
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

} // namespace lumiro::banking::ui
