#pragma once

#include "core/Reading.h"
#include "core/Records.h"
#include "core/Session.h"
#include "core/Validators.h"
#include "core/db/Database.h"

#include <QString>

#include <optional>

namespace lumiro::shell {

// The managing company's row (TLicenca) as its window edits it. The tax
// number is the text of its ten-digit masked box ("123456789_").
struct CompanyValues {
    QString nome;       // shown, never written
    QString morada;
    QString telefone;
    QString fax;
    QString email;
    QString nif;        // "##########"
    QString capSocial;  // the capital box's text ("1.234,50")
    QString crc;
    QString apegac;
};

class CompanyData {
public:
    static constexpr const char* kMaskNif = "##########";
    // The capital box while typed: an amount of two decimals at most.
    static constexpr validators::AmountBox kCapital{.maxLength = 13, .wholeDigits = 10, .decimals = 2,
                                                    .pointIsComma = true};

    static CompanyValues load(db::Database& db);
    // The refusal before a save: "NIF Obrigatório!" when no tax number was
    // typed, "Valor inválido!" for a capital that is not an amount the box
    // holds; empty when the values may be saved.
    static QString validate(const CompanyValues& v, int languageOffset);
    // Writes every field but the name into the company row, in one statement;
    // refused first, nothing written, without the alter right on "Licenca".
    static records::Refusal save(Session& session, const CompanyValues& v);

    // The company's name comes with the installation: the first start asks
    // for it while the company row holds none, and the company window only
    // shows it.
    static bool needsName(db::Database& db);
    // Stores the name typed at the first start, trimmed, unless the row holds
    // a name already (typed meanwhile on another workstation): that one stays.
    // The refusal "Nome Obrigatório!" for a blank name; empty otherwise.
    static QString setName(db::Database& db, const QString& name, int languageOffset);

    // The capital box: while the user types in it the amount is plain
    // ("1234,5"); once the user leaves it the amount is shown with digit
    // grouping and two decimals ("1.234,50"), the value typed, never rounded.
    // A text that is no such amount is left as it is (and refused by
    // readCapital).
    static QString capitalForEditing(const QString& shown);
    static QString capitalShown(const QString& typed);
    // The one reading of the capital box, typed or shown: empty (no
    // capital), an amount of two decimals at most, or its shown form; either
    // way a value the box takes as typed (never negative, ten whole digits at
    // most), so that what it shows for editing reads back as the same value.
    static Reading<std::optional<Money>> readCapital(const QString& text);
};

} // namespace lumiro::shell
