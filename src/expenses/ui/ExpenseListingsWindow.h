#pragma once

#include "expenses/ExpenseListings.h"
#include "expenses/ui/ExpenseWindows.h"

#include "core/Session.h"

#include <QWidget>

#include <optional>

class QCheckBox;
class QComboBox;

namespace lumiro::ui {
class CondominiumBox;
class MaskedBox;
class NamedCombo;
} // namespace lumiro::ui

namespace lumiro::expenses::ui {

// frmListDesp: the listings of one condominium's expenses or revenues,
// opened modeless by the expense list's "Imprimir" with its condominium,
// third party and dates. The filters are read into a FiltroListagem; the
// summary (report 58) or a detailed listing (57 without zones, 56 with
// them) is previewed under the window's caption. A line under the filters
// says how the summary and the detailed listings read them apart.
class ExpenseListingsWindow : public QWidget {
    Q_OBJECT
public:
    ExpenseListingsWindow(Session& session, const ListDesp& preset, QWidget* parent = nullptr);

    // The filters as the boxes hold them; nullopt after a warning (no
    // condominium, a refused condominium or date).
    std::optional<FiltroListagem> filtro();
    // "Imprimir": the listing chosen, previewed.
    void imprimir();

private:
    void liquidacaoEscolhida();
    bool deixaData(lumiro::ui::MaskedBox* box);
    bool deixaNome(lumiro::ui::NamedCombo* combo, const QString& tabela);

    Session& session_;
    const bool receitas_;
    lumiro::ui::CondominiumBox* condominio_ = nullptr;
    lumiro::ui::NamedCombo* fornecedor_ = nullptr;
    lumiro::ui::NamedCombo* rubrica_ = nullptr;
    QComboBox* pagamento_ = nullptr;
    QComboBox* processamento_ = nullptr;
    lumiro::ui::MaskedBox* de_ = nullptr;
    lumiro::ui::MaskedBox* ate_ = nullptr;
    QComboBox* listagem_ = nullptr;
    QComboBox* ordem_ = nullptr;
    QCheckBox* liquidacao_ = nullptr;
};

} // namespace lumiro::expenses::ui
