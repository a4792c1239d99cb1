#pragma once

#include "core/Records.h"
#include "core/Session.h"
#include "core/Validators.h"
#include "core/db/Database.h"

#include <QChar>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>
#include <utility>
#include <vector>

namespace lumiro::shell {

// What the settings window shows of the settings row, one value per control
// as the control holds it: check boxes and option groups as flags and codes,
// list positions (-1: nothing selected), free texts as typed and masked
// boxes as their box text with "_" in the empty positions.
struct SettingsValues {
    enum class ReserveFund { None, Percentagem, Manual };

    // Tab "Geral".
    QChar avisoAgenda;                // 'N', 'A', 'G'; null: no option selected
    QString gestor;                   // the manager combo's user name; empty: none chosen
    bool confIns = false, confAlt = false, confElim = false, confImp = false, confCanc = false, confExec = false;
    bool seqDtAviso = false, seqDtRecibo = false;
    ReserveFund fundoReserva = ReserveFund::None;
    QString frPerc;                   // "##,#"
    bool mudaSinal = false;
    bool cabecalhoDireita = false;    // "Imprimir à direita" (else "à esquerda")
    QString rodape;
    bool alertaContencioso = false, alertaActas = false, alertaSeguro = false;

    // Tab "Documentos".
    int viasAvisos = -1, viasRecibos = -1, viasCreditos = -1; // positions of "1".."4"
    QString mensOrc, mensFR, mensSeg;
    QString diaEmissao;               // "##"
    QString diasVenc;                 // "###"
    bool agruparAviso = false;
    QString nomeDocDeb, descricaoReceitas;
    bool permiteRecibosNegativos = false;
    QString descricaoRecibos;
    bool imprimeValorDebito = false;  // "Imprimir apenas valores em débito/crédito" (else total)
    QString impressora;
    bool abrirGaveta = false;
    bool writeLogs = false;

    // Tab "Contas bancárias".
    bool contabilisticoBancario = true; // "Doc. contabilístico - doc. bancário" first
    // Payment forms in list order: Numerário, Cheque, Transferência,
    // Multibanco / CTT, Débito directo, Outra.
    std::array<bool, 6> lancaRecebimentos{};
    std::array<bool, 6> lancaPagamentos{};
    bool actDespMovConf = false;
    QString entidadeUnicre;

    // Tab "Penalizações".
    bool jurosMora = false;
    QString txJurosMora;              // "##,##"
    bool jurosComp = false;
    QString txJurosComp;              // "##,##"
    bool penasPec = false;
    QChar tipoPenaliz;                // 'F', 'A', 'M'; null: no kind selected
    QString pecValorFixo;             // free text, a decimal amount
    QString pecTaxaAnual;             // "##,##"
    std::array<QString, 12> pecTaxaMes; // "##,##" each
    QString nDiasAtraso;              // "###"
    bool penalizaVencimento = false;  // "Dia de penalização": "Vencimento" (else "Emissão")
    bool penAutom = false;            // "Penalização automática": "Sim"

    // Tab "Correspondência".
    bool imprimeLocal = false;        // "Imprimir" (else "Não imprimir")
    QString local;
    QChar cabCorresp;                 // 'L', 'C', 'N'; null: no option selected
};

// The settings window's logic: showing the row, the checks before a save and
// what a save writes. The window binds it to its controls.
class SettingsForm {
public:
    static constexpr const char* kMaskPercentagem = "##,#";
    static constexpr const char* kMaskTaxa = "##,##";
    static constexpr const char* kMaskDia = "##";
    static constexpr const char* kMaskDias = "###";
    // The fixed penalty value: digits and one comma ("." read as ","), ten
    // whole digits, stored to two decimals (halves to even).
    static constexpr validators::AmountBox kFixedValue{.pointIsComma = true};

    // The row as the window shows it.
    static SettingsValues load(db::Database& db);
    // The manager combo's entries: every user's name, active or not, in code order.
    static QStringList managerNames(db::Database& db);

    // The first check that refuses a save, as its text number; 0 when the
    // values may be saved. The confirmation question comes before these;
    // after the window's own checks, every rate, percentage or amount that
    // the save writes and cannot read is refused with 12175.
    static int validate(const SettingsValues& v);
    // The columns of the settings row that a save writes, with their values.
    // Throws for a box that validate() refuses: nothing unreadable is stored.
    static std::vector<std::pair<QString, db::Value>> columns(db::Database& db, const SettingsValues& v);
    // Writes the whole row in one statement, inside a transaction, the user
    // to remind held as named (one deleted meanwhile is stored as none);
    // refused first, nothing written, without the alter right on
    // "Parametros".
    static records::Refusal save(Session& session, const SettingsValues& v);

    // Reactions while editing.
    // The reserve-fund combo's typed text: Percentagem, Manual, None for an
    // empty text, nullopt for any other text (refused with txt::FundoDeReservaErrado).
    static std::optional<SettingsValues::ReserveFund> reserveFundOfText(const QString& text, int languageOffset);
    // The fixed penalty value when the user leaves its box: "." read as ",",
    // an empty box "0"; nullopt for a text that is not a number (refused
    // with txt::ValorInvalido).
    static std::optional<QString> fixedValueOnLeave(const QString& text);
    // "Abrir Gaveta" follows the printer name: checked when there is one.
    static bool drawerForPrinter(const QString& printerName) { return !printerName.trimmed().isEmpty(); }
    // Checking "Penas pecuniárias" with no kind selected selects "Valor fixo".
    static QChar penaltyKindWhenChecked(QChar current) { return current.isNull() ? QLatin1Char('F') : current; }
    // The warning about the names of accounting documents.
    static QString designationsWarning(int languageOffset);
    // The two payment-form lists' entries, in order.
    static QStringList paymentForms(int languageOffset);
};

} // namespace lumiro::shell
