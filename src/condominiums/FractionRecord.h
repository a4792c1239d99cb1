#pragma once

#include "condominiums/FractionForm.h"
#include "core/Chooser.h"
#include "core/Records.h"
#include "core/Session.h"
#include "core/Validators.h"
#include "core/db/Database.h"

#include <QString>

#include <optional>
#include <utility>
#include <vector>

namespace lumiro::condominiums {

// The boxes a refused entry or save puts the focus back on.
enum class FractionField {
    None, Codigo, Nome, Zona, Proprietario, Inquilino, Permilagem, PermilagemAux1, PermilagemAux2, Area, QuotaOrc,
    QuotaFR, QuotaSeg, PropOrc, PropFR, PropSeg, PropExtr, CapPagar, CapObrigat, Companhia, CapitalIndivid, Premio,
    DtExpiracao, DtApresentSeg, DtInicioContenc, EstadoContenc,
};
FractionField fieldOf(Quota quota);
FractionField fieldOf(Share share);

using FractionRefusal = records::Refusal;

// The fraction record's rules: showing a fraction, clearing the form for a
// new one, the field rules, the name boxes (which hold keys) and saving.
class FractionRecord {
public:
    // The amount and per-mille boxes: what each takes and how it is stored.
    // Per-mille below 1000 with four decimals (8 characters, no "."); the
    // auxiliary keys and the area with four decimals; quotas and capitals to
    // two decimals (halves to even); the individual capital (10 characters,
    // refused with 10610) and the premium (10 characters, four decimals,
    // refused with 11786).
    static constexpr validators::AmountBox kPermilagem{.maxLength = 8, .wholeDigits = 3, .decimals = 4,
                                                      .below = Money::fromUnits(1000)};
    static constexpr validators::AmountBox kAux{.maxLength = 12, .wholeDigits = 7, .decimals = 4, .pointIsComma = true};
    static constexpr validators::AmountBox kArea{.maxLength = 8, .wholeDigits = 8, .decimals = 4, .pointIsComma = true};
    static constexpr validators::AmountBox kAmount{.pointIsComma = true};
    static constexpr validators::AmountBox kCapitalIndivid{.maxLength = 10, .wholeDigits = 7, .pointIsComma = true,
                                                          .refusal = txt::DadosInvalidos};
    static constexpr validators::AmountBox kPremio{.maxLength = 10, .wholeDigits = 7, .decimals = 4, .pointIsComma = true,
                                                  .refusal = txt::PremioInvalido};

    // The stored key of a typed code: trimmed, blanks on the left up to four
    // characters ("7" is "   7").
    static QString key(const QString& typedCode);

    static std::optional<db::Row> read(db::Database& db, const QString& condominium, const QString& code);
    // The form showing a fraction row.
    static FractionForm show(db::Database& db, const db::Row& row);
    // A new fraction: per-mille keys 0, quotas automatic at 0, owner shares
    // 100, collective insurance, everything else empty.
    static FractionForm cleared() { return {}; }

    // Field rules, each run when its box is left. A refused text is emptied
    // where the rule says so.
    static FractionRefusal checkCode(db::Database& db, const QString& condominium, const QString& code); // 10407
    // Digits and at most one comma, below 1000 (12175); empty becomes "0";
    // the votes become the whole part.
    static FractionRefusal checkPermilagem(QString& text, QString& votos);
    static FractionRefusal checkAux(QString& text, FractionField field); // 12175; empty: "0"
    static FractionRefusal checkArea(QString& text);            // 12175; empty: "0"
    static FractionRefusal checkQuota(QString& text, Quota q);  // 12175; empty: "0"
    // An owner share above 100 is refused (12175); otherwise the tenant's
    // share becomes 100 minus it.
    static FractionRefusal checkOwnerShare(const QString& owner, QString& tenant, Share share);
    static QString tenantShareText(const QString& ownerShare);
    static FractionRefusal checkCapPagar(QString& text);        // 12175; empty: "0"
    static FractionRefusal checkCapObrigat(QString& text);      // the value shown, written back
    static FractionRefusal checkCapitalIndivid(const QString& text); // 10610
    static FractionRefusal checkPremio(const QString& text);         // 11786
    static FractionRefusal checkDate(const QString& text, FractionField field); // 10647
    // A quota in automatic mode is "0".
    static void applyUpdateMode(FractionForm& form, Quota quota);

    // The rows of the name boxes, by name: the condominium's zones and the
    // rows of a named table.
    using Rows = std::vector<std::pair<std::int64_t, QString>>;
    static Rows zones(db::Database& db, const QString& condominium);
    static Rows named(db::Database& db, const lists::ChooserSource& source);
    // Name boxes when left: a key still naming its row stays; otherwise the
    // typed name is looked up (the first row of that name). A name not found
    // is blanked and refused: 10610 for the zone (within the condominium),
    // 11904 for the others.
    static FractionRefusal resolveZone(db::Database& db, const QString& condominium, NamedKey& zone);
    static FractionRefusal resolveNamed(db::Database& db, const lists::ChooserSource& source, NamedKey& choice,
                                        FractionField field);

    // The checks of a save, in this order: the name boxes, the required
    // fields (11038, on the code whichever of code, name, zone, per-mille
    // and owner is empty), a tenant for any owner share below 100 (11482), the
    // field rules, a repeated code when inserting (10407).
    static FractionRefusal validate(db::Database& db, const QString& condominium, records::Mode mode,
                                    FractionForm& form);
    // A collective insurance whose optional capital is above 0 but below the
    // mandatory capital (whole euros): the save asks first.
    static bool asksOptionalCapital(const FractionForm& form);

    // Writes a validated form and recomputes the stored totals of the
    // condominium and its zones, in one transaction: done with the stored
    // code, missing (11037) when the fraction to alter is gone, refused
    // (10407, on the code) when the code to insert exists. Throws
    // db::DbError; nothing is kept of a failed save. The user needs the
    // mode's right on "Fraccao".
    static records::Result save(Session& session, const QString& condominium, records::Mode mode,
                                const FractionForm& form);

    // The count and per-mille sum of the condominium's fractions, as the
    // condominium record shows them ("0" and "0,000" when none).
    struct Totals {
        QString nFraccoes;
        QString permilagem;
    };
    static Totals totals(db::Database& db, const QString& condominium);
};

// Deleting a fraction: refused while notices or credits name it; its budget
// shares, insurance shares and assembly attendances go with it.
class FractionDeletion {
public:
    // 10934 notices, 12273 credits, 0 when none.
    static int refusal(db::Database& db, const QString& condominium, const QString& code);
    // Checks and deletes in one transaction and recomputes the stored totals
    // of the condominium and its zones: missing (11037) or refused with the
    // reason. The user needs the delete right on "Fraccao". Throws
    // db::DbError.
    static records::Result remove(Session& session, const QString& condominium, const QString& code);
};

} // namespace lumiro::condominiums
