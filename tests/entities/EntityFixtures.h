/*
 * Inserts the register straight into the tables through RowBuilder and the condominium helpers,
 * then returns the keys of the payers, third parties and proxies; the two contacts' keys are not
 * kept. The types are inserted first because Ana, Limpezas and the contacts store their keys.
 * Fractions are added after both payers and both zones, whose keys they carry. Bruno is inserted
 * before Ana, and Duarte before Carla, so that a key order and a name order differ.
 */
#pragma once

// A small register of every entity kind, for the printed lists and the
// entities file: one condominium with two zones and three fractions, two
// payers, two third parties, two proxies, two contacts and their types.
#include "condominiums/CondominiumFixtures.h"
#include "support/Fixtures.h"

#include <cstdint>

namespace lumiro::test {

struct EntityFixture {
    std::int64_t ana = 0;    // owner of the three fractions, a "Senhorio", "Drª."
    std::int64_t bruno = 0;  // tenant of one, no type, "Eng.", a billing address
    // limpezas and elevadores are TFornecedor keys; duarte and carla are TProcurador keys.
    std::int64_t limpezas = 0;
    std::int64_t elevadores = 0;
    std::int64_t duarte = 0; // inserted before Carla
    std::int64_t carla = 0;
};

inline EntityFixture addEntityFixture(db::Database& db)
{
    EntityFixture f;
    // Inserts a TTipo row with the given description and returns its new CodTipo.
    const auto type = [&db](const char* name) {
        return RowBuilder(QStringLiteral("TTipo")).set(QStringLiteral("Descricao"), name).insert(db, QStringLiteral("CodTipo"));
    };
    const std::int64_t senhorio = type("Senhorio");
    const std::int64_t fornecedor = type("Fornecedor");
    const std::int64_t construtor = type("Construtor");

    // Bruno first: the table's order is not the names'.
    f.bruno = payerRow(QStringLiteral("Bruno Costa"))
                  .set(QStringLiteral("FormaTratamento"), "Eng.")
                  .set(QStringLiteral("Morada"), "Avenida Central, 5")
                  .set(QStringLiteral("MoradaFact"), "Apartado 12\n4700-001 Braga")
                  .set(QStringLiteral("Telefones"), "253 111 222")
                  .set(QStringLiteral("Email"), "bruno@exemplo.pt")
                  .set(QStringLiteral("Obs"), db::Value())
                  .insert(db, QStringLiteral("CodPagador"));
    // Ana's values hold line breaks, quotes, a semicolon, a second email and a billing address of
    // only spaces; Bruno's notes are set to an explicit null instead.
    f.ana = payerRow(QStringLiteral("Ana Sá"))
                .set(QStringLiteral("FormaTratamento"), "Drª.")
                .set(QStringLiteral("CodTipo"), senhorio)
                .set(QStringLiteral("NContribuinte"), "123456789")
                .set(QStringLiteral("Morada"), "Rua das Flores, 10\n4000-100 Porto")
                .set(QStringLiteral("MoradaFact"), "   ")
                .set(QStringLiteral("Telefones"), "222 000 111\n912 345 678")
                .set(QStringLiteral("Email"), "ana@exemplo.pt")
                .set(QStringLiteral("Email2"), "ana.sa@exemplo.pt")
                .set(QStringLiteral("Obs"), "Prefere \"e-mail\"; sem cartas")
                .insert(db, QStringLiteral("CodPagador"));

    addCondominium(db, QStringLiteral("A1"), QStringLiteral("Jardins"));
    const std::int64_t blocoA = addZone(db, QStringLiteral("A1"), QStringLiteral("Bloco A"));
    const std::int64_t blocoB = addZone(db, QStringLiteral("A1"), QStringLiteral("Bloco B"));
    // Codes are right-aligned to four characters. Fractions 1 and 2 are in Bloco A and 3 in Bloco
    // B; all three have Ana as owner, and only fraction 1 gets Bruno as tenant, while the other
    // two pass 0.
    const struct {
        const char* code;
        std::int64_t zone;
        std::int64_t tenant;
    } fractions[] = {{"   1", blocoA, f.bruno}, {"   2", blocoA, 0}, {"   3", blocoB, 0}};
    for (const auto& fr : fractions)
        addFraction(db, QStringLiteral("A1"),
                    {.codigo = QString::fromLatin1(fr.code),
                     .zona = fr.zone,
                     .nome = "Fracção",
                     .proprietario = f.ana,
                     .inquilino = fr.tenant});

    f.limpezas = RowBuilder(QStringLiteral("TFornecedor"))
                     .set(QStringLiteral("Nome"), "Limpezas Brilho, Lda")
                     .set(QStringLiteral("FormaTratamento"), "Sr.")
                     .set(QStringLiteral("CodTipo"), fornecedor)
                     .set(QStringLiteral("NContribuinte"), "501234567")
                     .set(QStringLiteral("Morada"), "Rua do Comércio, 80")
                     .set(QStringLiteral("Telefones"), "220 123 456")
                     .set(QStringLiteral("Email"), "geral@brilho.pt")
                     .set(QStringLiteral("Email1"), "faturas@brilho.pt")
                     .insert(db, QStringLiteral("CodFornecedor"));
    // Elevadores Norte has no type, tax number or email, so its list lines carry empty fields next
    // to those of Limpezas.
    f.elevadores = RowBuilder(QStringLiteral("TFornecedor"))
                       .set(QStringLiteral("Nome"), "Elevadores Norte")
                       .set(QStringLiteral("Morada"), "Zona Industrial, lote 4")
                       .set(QStringLiteral("Telefones"), "229 999 000")
                       .set(QStringLiteral("Obs"), "Contrato anual")
                       .insert(db, QStringLiteral("CodFornecedor"));

    f.duarte = RowBuilder(QStringLiteral("TProcurador"))
                   .set(QStringLiteral("Nome"), "Duarte Lima")
                   .set(QStringLiteral("FormaTratamento"), "Sr/Srª")
                   .set(QStringLiteral("Morada"), "Praça Nova, 1")
                   .set(QStringLiteral("Telefones"), "939 000 111")
                   .insert(db, QStringLiteral("CodProcurador"));
    // Carla's notes name Ana only as text; no key links the two.
    f.carla = RowBuilder(QStringLiteral("TProcurador"))
                  .set(QStringLiteral("Nome"), "Carla Dias")
                  .set(QStringLiteral("FormaTratamento"), "Srª.")
                  .set(QStringLiteral("NContribuinte"), "234567890")
                  .set(QStringLiteral("Morada"), "Rua do Sol, 3")
                  .set(QStringLiteral("Email"), "carla@exemplo.pt")
                  .set(QStringLiteral("Obs"), "Procuradora de Ana Sá")
                  .insert(db, QStringLiteral("CodProcurador"));

    // Construtora Vale has the "Construtor" type, and Águas do Porto shares the "Fornecedor" type
    // with Limpezas.
    RowBuilder(QStringLiteral("TContacto"))
        .set(QStringLiteral("Nome"), "Construtora Vale, SA")
        .set(QStringLiteral("CodTipo"), construtor)
        .set(QStringLiteral("FormaTratamento"), "Arq.")
        .set(QStringLiteral("Morada"), "Estrada da Serra, 200")
        .set(QStringLiteral("Telefone"), "225 555 000")
        .insert(db, QStringLiteral("CodContacto"));
    // Águas do Porto has two phone lines and only its second email set.
    RowBuilder(QStringLiteral("TContacto"))
        .set(QStringLiteral("Nome"), "Águas do Porto")
        .set(QStringLiteral("CodTipo"), fornecedor)
        .set(QStringLiteral("Telefone"), "226 000 000\n800 200 200")
        .set(QStringLiteral("Email2"), "avarias@aguas.pt")
        .insert(db, QStringLiteral("CodContacto"));
    return f;
}

} // namespace lumiro::test
