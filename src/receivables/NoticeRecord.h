#pragma once

#include "receivables/ReceivingSelection.h"

#include "core/Money.h"
#include "core/Records.h"
#include "core/Session.h"
#include "core/Validators.h"
#include "core/db/Database.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <vector>

// One payment notice kept by hand (frmAviso): a notice entered for one of
// the condominium's processings of its current exercise, numbered in the
// condominium's notice sequence, altered while nothing paid it (only its
// description once receipts paid it), deleted while no receipt points to
// it, or only consulted.
namespace lumiro::receivables {

// The notice as the record's boxes hold it.
struct NoticeForm {
    std::int64_t codAviso = 0;         // 0: a new notice
    QString nAviso{};                  // shown, never read back
    QString fraccao{};                 // the fraction box: a typed code or "code - name"
    std::int64_t codPagador = 0;       // the payer entry chosen; 0: none
    QString dtEmissao{};               // the date boxes' texts ("__-__-____" when empty)
    QString dtVencimento{};
    std::int64_t codProcessamento = 0; // the processing chosen; 0: none
    QString descricao{};
    QString valor{};
    bool operator==(const NoticeForm&) const = default;
};

// The boxes a refusal puts the focus on.
enum class NoticeField { None, Fraccao, Pagador, DtEmissao, DtVencimento, Processamento, Descricao, Valor };

// A processing a notice may be attached to, by its key.
struct NoticeProcessing {
    std::int64_t codProcessamento = 0;
    QString descricao;
    bool operator==(const NoticeProcessing&) const = default;
};

// A stored notice beside its boxes: whether receipts paid it (then only its
// description changes, and its fraction and payer while it lacks them).
struct NoticeState {
    bool temRecibos = false;
    bool semPagador = false;
    bool semFraccao = false;
    QString exercicio; // the exercise of its processing
};

// What a deletion left: the outcome and, when the counter was set back,
// whether it still agrees with the stored notices (the deletion stands
// either way).
struct NoticeRemoval {
    records::Result result;
    bool counterConsistent = true;
};

// A receipt line that paid a notice (frmRecAvisos).
struct NoticeReceipt {
    std::int64_t codRecibo = 0;
    std::int64_t nRecibo = 0;
    QDate data;
    Money valor;
};

class NoticeRecord {
public:
    using Form = NoticeForm;
    using Field = NoticeField;
    static QString rightsKey() { return QStringLiteral("Aviso"); }

    // The value box: digits, one "," and a leading "-"; "." reads as ",".
    static constexpr validators::AmountBox kValor{.maxLength = 14, .minusAllowed = true, .pointIsComma = true};

    NoticeRecord(Session& session, QString condominio) : session_(&session), condominio_(std::move(condominio)) {}

    // records::Record.
    std::optional<NoticeForm> read(const QString& key) const;
    NoticeForm cleared(records::Mode mode, const NoticeForm& before) const;
    records::Refusal validate(records::Mode mode, NoticeForm& form) const;
    records::Result save(records::Mode mode, const NoticeForm& form) const;
    records::Result remove(const NoticeForm& form) const;
    // The number of the notice the last insertion wrote.
    int lastNumber() const { return lastNumber_; }
    // Whether the last deletion's counter agrees with the stored notices.
    bool lastRemovalConsistent() const { return lastConsistent_; }
    const QString& condominio() const { return condominio_; }

    // The form of a stored notice; none when it is gone.
    static std::optional<NoticeForm> show(db::Database& db, std::int64_t codAviso);
    static std::optional<NoticeState> state(db::Database& db, std::int64_t codAviso);
    // Whether any receipt line pays the notice.
    static bool temRecibos(db::Database& db, std::int64_t codAviso);
    // Who created and last changed the notice, and when, as the record
    // shows them; empty when it is gone.
    static QStringList auditoria(db::Database& db, std::int64_t codAviso);
    // The receipt lines that paid it, in the order written; sorted by the
    // receipts list's labels: 1 the number, 2 the date, 3 the value, each
    // ascending, ties in that order.
    static std::vector<NoticeReceipt> recibos(db::Database& db, std::int64_t codAviso);
    static void ordena(std::vector<NoticeReceipt>& rows, int column);

    // The owner's and the tenant's entries of a fraction (its stored code),
    // each with its payer's key; a role without a stored payer is left out.
    static std::vector<PagadorEscolhido> pagadores(db::Database& db, const QString& codCondominio,
                                                   const QString& codFraccao);
    // The condominium's processings of an exercise (TProcessamento.Exercicio
    // as text), by description.
    static std::vector<NoticeProcessing> processamentos(db::Database& db, const QString& codCondominio,
                                                        const QString& exercicio);
    // The condominium's current exercise, as text; empty when it has none.
    static QString exercicioDoCondominio(db::Database& db, const QString& codCondominio);

    // The value box as the user leaves it: "." as ",", an empty box "0", a
    // text that does not read emptied and refused with 12175.
    static records::Refusal leaveValor(QString& text);

    // The save's checks in their order: the required boxes (11653, also for
    // a value that reads as zero), the issue date not after the due date
    // (10064), the exercise's budget (11399; altering: the exercise of the
    // notice's processing), the issue date inside it (11514 with its dates),
    // altering only in the condominium's current exercise (11587, 12374),
    // and with SeqDtAviso the order of issue dates (10631: a new notice
    // against the condominium's newest, an altered one against the notice
    // just before it).
    static records::Refusal validate(db::Database& db, const QString& codCondominio, records::Mode mode,
                                     const NoticeForm& form, int languageOffset);

    // Inserts (numbered by the notice writer, under the banner "Avisos
    // Avulso") or alters a validated notice in one transaction, the user's
    // right on "Aviso" checked first. An insertion answers the key and
    // `number`; a numbering anomaly throws NumberingError with nothing
    // written. Altering a notice that receipts paid (seen under its row's
    // lock) writes only its description, and its fraction, zone and payer
    // where it lacks them. Missing (11904) when the notice is gone, and
    // (11037) when the fraction chosen was deleted meanwhile: the fraction is
    // read under the condominium's lock, and validate runs again there.
    static records::Result save(Session& session, const QString& codCondominio, records::Mode mode,
                                const NoticeForm& form, int* number = nullptr);
    // Deletes a notice in one transaction under its condominium's row and
    // counters row, so that no receipt is written for it meanwhile: missing (10308)
    // when it is gone, refused (10966) when a receipt line pays it; the
    // counter set back when it was the newest.
    static NoticeRemoval remove(Session& session, std::int64_t codAviso);

private:
    Session* session_ = nullptr;
    QString condominio_;
    mutable int lastNumber_ = 0;
    mutable bool lastConsistent_ = true;
};

} // namespace lumiro::receivables
