/*
 * Tests the builder of SDD "EAN" files and the writer that saves them. registo makes a valid
 * RegistoEAN with a given number of detail records. construirEAN turns it either into fixed-length
 * records joined by CRLF, or into an error code with its description and empty text.
 * gravarFicheiroSDD saves such text under SDD/Enviado as Latin-1 and refuses names or text that
 * are not records of a file. The tests check exact record layouts, how the operation type changes
 * a detail, each refused field and its limits, the written file, and a seeded random sweep of
 * fitting inputs.
 */
#include "banking/Adc.h"
#include "banking/SddFile.h"
#include "core/TextIds.h"
#include "core/Texts.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <random>

using namespace lumiro;
using namespace lumiro::banking;
using namespace lumiro::banking::sdd;

namespace {

// Builds a valid record with operation 0, creditor "1234", header code "77", sequence "3", and an
// empty second reference.
RegistoEAN registo(int detalhes)
{
    RegistoEAN r;
    r.tipoOperacao = 0;
    r.idCredor = QStringLiteral("1234");
    r.codigoCabecalho = QStringLiteral("77");
    r.dataCabecalho = QDate(2024, 4, 2);
    r.sequenciaCabecalho = QStringLiteral("3");
    r.referenciaCabecalho1 = QStringLiteral("REF1");
    r.referenciaCabecalho2 = QString();
    // Detail i gets a 21-character NIB ending in i as two digits, and an ADC of 0000000, then i+1,
    // then "026". For i = 0 that is NIB "003300000000000000000" and ADC "00000001026", eleven
    // digits.
    for (int i = 0; i < detalhes; ++i)
        r.detalhes.push_back({QStringLiteral("0033000000000000000%1").arg(i, 2, 10, QLatin1Char('0')),
                              QStringLiteral("0000000%1").arg(i + 1) + QStringLiteral("026"), QStringLiteral("Ref A"),
                              QStringLiteral("Ref B")});
    return r;
}

} // namespace

TEST(SddFile, TheRecordsOfAFile)
{
    // Three details give a header, three detail records and a trailer: five records with four CRLF
    // separators between them and none after the last.
    const ResultadoEAN r = construirEAN(registo(3));
    ASSERT_TRUE(r.ok()) << r.descricao.toStdString();
    const QStringList records = r.texto.split(QStringLiteral("\r\n"));
    ASSERT_EQ(records.size(), 5);
    EXPECT_EQ(r.texto.count(QStringLiteral("\r\n")), 4);
    EXPECT_FALSE(r.texto.endsWith(QStringLiteral("\r\n")));
    for (const QString& record : records)
        EXPECT_EQ(record.size(), kRecordLength) << record.toStdString();
    // The header is 60 characters: "0DEAN90", the creditor zero-padded to 6, the header code
    // zero-padded to 8, the date as yyyyMMdd, the sequence as two digits, "000000REF1", "1", eight
    // zeros and ten blanks.
    EXPECT_EQ(records[0], QStringLiteral("0DEAN90") + QStringLiteral("001234") + QStringLiteral("00000077") +
                              QStringLiteral("20240402") + QStringLiteral("03") + QStringLiteral("000000REF1") +
                              QStringLiteral("1") + QStringLiteral("00000000") + QString(10, QLatin1Char(' ')));
    // The first detail is "1", the creditor as 6 digits, the 21-character NIB, the 11-digit ADC,
    // "Ref A" padded with blanks to 20, and the letter "T": 1+6+21+11+20+1 = 60 characters.
    EXPECT_EQ(records[1], QStringLiteral("1") + QStringLiteral("001234") + QStringLiteral("003300000000000000000") +
                              QStringLiteral("00000001026") + QStringLiteral("Ref A") + QString(15, QLatin1Char(' ')) +
                              QStringLiteral("T"));
    // The trailer is "9", then 000003 (three for this input's three details), then 53 zeros.
    EXPECT_EQ(records[4], QStringLiteral("9000003") + QString(53, QLatin1Char('0')));
}

TEST(SddFile, OperationsChooseTheRecordTypeReferenceAndLetter)
{
    struct Case {
        int tipo;
        QChar first;
        QString reference;
        QChar letter;
    };
    // Operations 0 and 1 both use reference A and letter T, but 1 starts the detail with "2".
    // Operations 3 and 4 use reference B with the letters E and P.
    const Case cases[] = {
        {0, QLatin1Char('1'), QStringLiteral("Ref A"), QLatin1Char('T')},
        {1, QLatin1Char('2'), QStringLiteral("Ref A"), QLatin1Char('T')},
        {3, QLatin1Char('1'), QStringLiteral("Ref B"), QLatin1Char('E')},
        {4, QLatin1Char('1'), QStringLiteral("Ref B"), QLatin1Char('P')},
    };
    for (const Case& c : cases) {
        RegistoEAN reg = registo(1);
        reg.tipoOperacao = c.tipo;
        const QString detail = construirEAN(reg).texto.split(QStringLiteral("\r\n")).value(1);
        EXPECT_EQ(detail.at(0), c.first) << c.tipo;
        // In a detail, the reference sits at offsets 39 to 58 and the letter at offset 59.
        EXPECT_EQ(detail.mid(39, 20).trimmed(), c.reference) << c.tipo;
        EXPECT_EQ(detail.at(59), c.letter) << c.tipo;
    }
    // A reference of 25 is cut to 20; an empty one is 20 blanks; a NIB of 19
    // gets two zeros.
    RegistoEAN reg = registo(2);
    // The 25-character reference is cut to its first 20 characters. The cleared one becomes 20
    // blanks.
    reg.detalhes[0].referenciaA = QString(25, QLatin1Char('r'));
    reg.detalhes[1].referenciaA.clear();
    reg.detalhes[1].nib = QString(19, QLatin1Char('5'));
    const QStringList records = construirEAN(reg).texto.split(QStringLiteral("\r\n"));
    EXPECT_EQ(records[1].mid(39, 20), QString(20, QLatin1Char('r')));
    EXPECT_EQ(records[2].mid(39, 20), QString(20, QLatin1Char(' ')));
    // The NIB field starts at offset 7 and is 21 wide, so a 19-digit NIB is left-padded with two
    // zeros.
    EXPECT_EQ(records[2].mid(7, 21), QStringLiteral("00") + QString(19, QLatin1Char('5')));
}

TEST(SddFile, WhatCannotFitItsPositionsIsRefused)
{
    struct Case {
        const char* what;
        std::function<void(RegistoEAN&)> change;
        int erro;
    };
    // The limits these cases imply: NIB at most 21 characters; ADC exactly 11; creditor 1 to 6
    // digits; first header reference at most 9; second at most 7; operation 0, 1, 3 or 4; header
    // code at most 8; sequence at most two digits; a valid date.
    const Case cases[] = {
        {"NIB of 22", [](RegistoEAN& r) { r.detalhes[0].nib = QString(22, QLatin1Char('1')); }, NibInvalido},
        {"ADC of 10", [](RegistoEAN& r) { r.detalhes[0].numeroADC = QStringLiteral("0000000102"); }, AdcInvalida},
        {"ADC of 12", [](RegistoEAN& r) { r.detalhes[0].numeroADC = QStringLiteral("000000010266"); }, AdcInvalida},
        {"no details", [](RegistoEAN& r) { r.detalhes.clear(); }, SemDetalhes},
        {"creditor of 7", [](RegistoEAN& r) { r.idCredor = QStringLiteral("1234567"); }, CredorInvalido},
        {"creditor empty", [](RegistoEAN& r) { r.idCredor.clear(); }, CredorInvalido},
        {"creditor letters", [](RegistoEAN& r) { r.idCredor = QStringLiteral("12A"); }, CredorInvalido},
        {"reference 1 of 10", [](RegistoEAN& r) { r.referenciaCabecalho1 = QString(10, QLatin1Char('x')); },
         ReferenciaCabecalho1},
        {"reference 2 of 8", [](RegistoEAN& r) { r.referenciaCabecalho2 = QString(8, QLatin1Char('x')); },
         ReferenciaCabecalho2},
        {"operation 2", [](RegistoEAN& r) { r.tipoOperacao = 2; }, TipoOperacaoInvalido},
        {"operation 5", [](RegistoEAN& r) { r.tipoOperacao = 5; }, TipoOperacaoInvalido},
        {"header code of 9", [](RegistoEAN& r) { r.codigoCabecalho = QString(9, QLatin1Char('1')); }, CodigoCabecalho},
        {"sequence 100", [](RegistoEAN& r) { r.sequenciaCabecalho = QStringLiteral("100"); }, SequenciaCabecalho},
        {"no date", [](RegistoEAN& r) { r.dataCabecalho = QDate(); }, DataCabecalho},
    };
    // Each case changes one field of an otherwise valid record. A refusal must leave the text
    // empty and carry the description that descricaoErro gives for the same code.
    for (const Case& c : cases) {
        RegistoEAN r = registo(1);
        c.change(r);
        const ResultadoEAN result = construirEAN(r);
        EXPECT_EQ(result.erro, c.erro) << c.what;
        EXPECT_TRUE(result.texto.isEmpty()) << c.what;
        EXPECT_EQ(result.descricao, descricaoErro(c.erro)) << c.what;
        EXPECT_FALSE(result.descricao.isEmpty()) << c.what;
    }
    EXPECT_EQ(descricaoErro(NibInvalido), QStringLiteral("Formato do NIB inválido: demasiados caracteres."));
    // The boundaries are accepted.
    RegistoEAN r = registo(1);
    r.detalhes[0].nib = QString(21, QLatin1Char('1'));
    r.idCredor = QStringLiteral("999999");
    r.referenciaCabecalho1 = QString(9, QLatin1Char('x'));
    r.referenciaCabecalho2 = QString(7, QLatin1Char('x'));
    EXPECT_TRUE(construirEAN(r).ok());
}

TEST(SddFile, TheFileGoesToSddEnviadoInLatin1)
{
    const QTemporaryDir data;
    const QString text = construirEAN(registo(1)).texto;
    // The file name is the date as yyyyMMdd, an underscore and the given name, with an accent
    // kept, plus ".txt", under SDD/Enviado in the data path.
    const FileOutcome out = gravarFicheiroSDD(data.path(), text, QStringLiteral("condomínio"), QDate(2024, 4, 2));
    ASSERT_TRUE(out.ok) << out.reason.toStdString();
    EXPECT_EQ(out.path, QDir(data.path()).filePath(QStringLiteral("SDD/Enviado/20240402_condomínio.txt")));
    QFile file(out.path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // The bytes are the Latin-1 text unchanged. With one detail there are three records and so two
    // CRLFs.
    EXPECT_EQ(bytes, text.toLatin1());
    EXPECT_EQ(bytes.count("\r\n"), 2);
    // Neither the group nor others may read the saved file.
    EXPECT_EQ(file.permissions() & (QFileDevice::ReadOther | QFileDevice::ReadGroup), QFileDevice::Permissions());
    file.close();

    // The same name the same day replaces the file.
    RegistoEAN accented = registo(1);
    accented.detalhes[0].referenciaA = QStringLiteral("ç");
    const QString second = construirEAN(accented).texto;
    // Writing again with the same name and date replaces the content. "ç" is in Latin-1, so it is
    // stored as the single byte 0xE7.
    ASSERT_TRUE(gravarFicheiroSDD(data.path(), second, QStringLiteral("condomínio"), QDate(2024, 4, 2)).ok);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), second.toLatin1());
    EXPECT_TRUE(second.toLatin1().contains("\xE7"));

    // Names containing a slash, a backslash, "..", a tab, or an empty name are refused.
    for (const QString& bad : {QStringLiteral("a/b"), QStringLiteral("a\\b"), QStringLiteral(".."), QStringLiteral("a\tb"),
                               QString()})
        EXPECT_FALSE(gravarFicheiroSDD(data.path(), text, bad, QDate(2024, 4, 2)).ok) << bad.toStdString();
    // Only records of the file are written: not a character outside
    // Latin-1, a short record, a line break inside one, a break at the end.
    QString broken = text;
    // Offset 70 lies inside the first detail: the header takes 0 to 59 and its CRLF takes 60 and
    // 61.
    broken[70] = QLatin1Char('\n');
    for (const QString& bad : {QStringLiteral("€").repeated(kRecordLength), text.left(kRecordLength - 1), broken,
                               text + QStringLiteral("\r\n"), QString()})
        EXPECT_FALSE(gravarFicheiroSDD(data.path(), bad, QStringLiteral("x"), QDate(2024, 4, 2)).ok);
    // None of the refused texts left a file behind.
    EXPECT_FALSE(QFile::exists(QDir(data.path()).filePath(QStringLiteral("SDD/Enviado/20240402_x.txt"))));
}

// What a file cannot hold is refused by the builder with its error, so no
// file is written from it: control characters in every field, dates whose
// year is not four digits, and normalised numbers made of a number that has
// no nine-digit form.
TEST(SddFile, InputsTheFileCannotHoldAreRefused)
{
    const QTemporaryDir data;
    struct Case {
        const char* what;
        std::function<void(RegistoEAN&)> change;
        int erro;
    };
    std::vector<Case> cases;
    // Control characters are tried: CRLF, tab, CR, NUL, U+0085 and DEL. Each is placed inside
    // every text field in turn.
    for (const QString& control : {QStringLiteral("\r\n"), QStringLiteral("\t"), QStringLiteral("\r"), QString(QChar(0)),
                                   QString(QChar(0x85)), QString(QChar(0x7F))}) {
        // The character is inserted after the first one, so the field's own characters are all
        // still there. The second header reference is empty in registo, so it gets the control
        // character alone.
        const auto in = [control](const QString& t) { return t.left(1) + control + t.mid(1); };
        cases.push_back({"creditor", [=](RegistoEAN& r) { r.idCredor = in(r.idCredor); }, CaracterInvalido});
        cases.push_back({"header code", [=](RegistoEAN& r) { r.codigoCabecalho = in(r.codigoCabecalho); }, CaracterInvalido});
        cases.push_back({"sequence", [=](RegistoEAN& r) { r.sequenciaCabecalho = in(r.sequenciaCabecalho); }, CaracterInvalido});
        cases.push_back({"reference 1", [=](RegistoEAN& r) { r.referenciaCabecalho1 = in(r.referenciaCabecalho1); },
                         CaracterInvalido});
        cases.push_back({"reference 2", [=](RegistoEAN& r) { r.referenciaCabecalho2 = control; }, CaracterInvalido});
        cases.push_back({"NIB", [=](RegistoEAN& r) { r.detalhes[0].nib = in(r.detalhes[0].nib); }, CaracterInvalido});
        cases.push_back({"ADC", [=](RegistoEAN& r) { r.detalhes[0].numeroADC = in(r.detalhes[0].numeroADC); },
                         CaracterInvalido});
        cases.push_back({"detail reference", [=](RegistoEAN& r) { r.detalhes[0].referenciaA = in(r.detalhes[0].referenciaA); },
                         CaracterInvalido});
        // Appended at the end, where the blank padding of the reference would otherwise follow it.
        cases.push_back({"reference at the end", [=](RegistoEAN& r) { r.detalhes[0].referenciaA += control; },
                         CaracterInvalido});
    }
    cases.push_back({"a character beyond Latin-1", [](RegistoEAN& r) { r.detalhes[0].referenciaA = QStringLiteral("€"); },
                     CaracterInvalido});
    cases.push_back({"year 10000", [](RegistoEAN& r) { r.dataCabecalho = QDate(10000, 1, 1); }, DataCabecalho});
    cases.push_back({"year 0", [](RegistoEAN& r) { r.dataCabecalho = QDate(0, 1, 1); }, DataCabecalho});
    cases.push_back({"year -1", [](RegistoEAN& r) { r.dataCabecalho = QDate(-1, 1, 1); }, DataCabecalho});
    // The ADC is built through normalizado from numbers with no nine-digit form: the smallest
    // int64, one thousand million, and -1. Each must be refused as an invalid ADC.
    for (const std::int64_t numero : {std::numeric_limits<std::int64_t>::min(), std::int64_t(1'000'000'000), std::int64_t(-1)})
        cases.push_back({"number without nine digits",
                         [numero](RegistoEAN& r) {
                             r.detalhes[0].numeroADC = adc::normalizado(adc::numeroTexto(numero), 1234);
                         },
                         AdcInvalida});
    // Ten digits plus check digits is longer than the 11 an ADC takes.
    cases.push_back({"ten digits and check digits",
                     [](RegistoEAN& r) {
                         r.detalhes[0].numeroADC = QStringLiteral("1000000000") + adc::digitosControlo(1234, 1'000'000'000);
                     },
                     AdcInvalida});
    cases.push_back({"a negative number", [](RegistoEAN& r) { r.detalhes[0].numeroADC = QStringLiteral("-0000000126"); },
                     AdcInvalida});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RegistoEAN r = registo(2);
        c.change(r);
        const ResultadoEAN result = construirEAN(r);
        EXPECT_EQ(result.erro, c.erro);
        EXPECT_TRUE(result.texto.isEmpty());
        EXPECT_FALSE(result.descricao.isEmpty());
        // What a caller would write from it is refused too.
        EXPECT_FALSE(gravarFicheiroSDD(data.path(), result.texto, QStringLiteral("x"), QDate(2024, 4, 2)).ok);
    }
    EXPECT_FALSE(QDir(data.path()).exists(QStringLiteral("SDD/Enviado/20240402_x.txt")));
    // The last day of year 9999 still has a year of four digits.
    RegistoEAN last = registo(1);
    last.dataCabecalho = QDate(9999, 12, 31);
    // The date QDate(9999, 12, 31) still builds, and registosDoFicheiro accepts its records.
    EXPECT_TRUE(registosDoFicheiro(construirEAN(last).texto));
}

// Inputs that fit, drawn from a fixed seed: every record of every file is
// 60 characters of the file's. Fields at their longest, with blanks at their
// ends, characters whose capitals fall outside Latin-1 and years of fewer
// than four digits come up within the first few hundred inputs.
TEST(SddFile, EveryRecordOfAnyFittingInputIsOfTheFile)
{
    // The fixed seed makes every run draw the same 50,000 inputs, so a failing index can be
    // replayed.
    std::mt19937 random(20240402);
    auto pick = [&random](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
    // The alphabet is every code from 0x20 to 0xFF that caracterDoFicheiro accepts, so generated
    // text can only use characters the file allows.
    QString alphabet;
    for (int u = 0x20; u <= 0xFF; ++u)
        if (caracterDoFicheiro(QChar(u)))
            alphabet += QChar(u);
    // Lengths are drawn from 0 up to maxLength, so empty fields and fields at their limit both
    // occur.
    auto text = [&](int maxLength) {
        QString t;
        for (int n = pick(0, maxLength); n > 0; --n)
            t += alphabet.at(pick(0, int(alphabet.size()) - 1));
        return t;
    };
    auto digits = [&](int lo, int hi) {
        QString t;
        for (int n = pick(lo, hi); n > 0; --n)
            t += QChar(u'0' + pick(0, 9));
        return t;
    };
    const int operations[] = {0, 1, 3, 4};
    for (int i = 0; i < 50'000; ++i) {
        RegistoEAN r;
        r.tipoOperacao = operations[pick(0, 3)];
        r.idCredor = digits(1, 6);
        r.codigoCabecalho = text(8);
        // Days stop at 28 so that every month and year drawn gives a valid date.
        r.dataCabecalho = QDate(pick(1, 9999), pick(1, 12), pick(1, 28));
        r.sequenciaCabecalho = digits(1, 2);
        r.referenciaCabecalho1 = text(9);
        r.referenciaCabecalho2 = text(7);
        for (int d = pick(1, 3); d > 0; --d)
            r.detalhes.push_back({text(21), digits(11, 11), text(30), text(30)});
        const ResultadoEAN result = construirEAN(r);
        ASSERT_TRUE(result.ok()) << i << " " << result.descricao.toStdString();
        const QStringList records = result.texto.split(QStringLiteral("\r\n"));
        // Each input must give one record per detail plus the header and the trailer.
        ASSERT_EQ(records.size(), qsizetype(r.detalhes.size() + 2)) << i;
        ASSERT_TRUE(registosDoFicheiro(result.texto)) << i << " " << result.texto.toStdString();
    }
}
