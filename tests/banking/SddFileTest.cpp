#include "banking/SddFile.h"
#include "core/TextIds.h"
#include "core/Texts.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace lumiro;
using namespace lumiro::banking;
using namespace lumiro::banking::sdd;

namespace {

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
    for (int i = 0; i < detalhes; ++i)
        r.detalhes.push_back({QStringLiteral("0033000000000000000%1").arg(i, 2, 10, QLatin1Char('0')),
                              QStringLiteral("0000000%1").arg(i + 1) + QStringLiteral("026"), QStringLiteral("Ref A"),
                              QStringLiteral("Ref B")});
    return r;
}

} // namespace

TEST(SddFile, TheRecordsOfAFile)
{
    const ResultadoEAN r = construirEAN(registo(3));
    ASSERT_TRUE(r.ok()) << r.descricao.toStdString();
    const QStringList records = r.texto.split(QStringLiteral("\r\n"));
    ASSERT_EQ(records.size(), 5);
    EXPECT_EQ(r.texto.count(QStringLiteral("\r\n")), 4);
    EXPECT_FALSE(r.texto.endsWith(QStringLiteral("\r\n")));
    for (const QString& record : records)
        EXPECT_EQ(record.size(), kRecordLength) << record.toStdString();
    EXPECT_EQ(records[0], QStringLiteral("0DEAN90") + QStringLiteral("001234") + QStringLiteral("00000077") +
                              QStringLiteral("20240402") + QStringLiteral("03") + QStringLiteral("000000REF1") +
                              QStringLiteral("1") + QStringLiteral("00000000") + QString(10, QLatin1Char(' ')));
    EXPECT_EQ(records[1], QStringLiteral("1") + QStringLiteral("001234") + QStringLiteral("003300000000000000000") +
                              QStringLiteral("00000001026") + QStringLiteral("Ref A") + QString(15, QLatin1Char(' ')) +
                              QStringLiteral("T"));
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
        EXPECT_EQ(detail.mid(39, 20).trimmed(), c.reference) << c.tipo;
        EXPECT_EQ(detail.at(59), c.letter) << c.tipo;
    }
    // A reference of 25 is cut to 20; an empty one is 20 blanks; a NIB of 19
    // gets two zeros.
    RegistoEAN reg = registo(2);
    reg.detalhes[0].referenciaA = QString(25, QLatin1Char('r'));
    reg.detalhes[1].referenciaA.clear();
    reg.detalhes[1].nib = QString(19, QLatin1Char('5'));
    const QStringList records = construirEAN(reg).texto.split(QStringLiteral("\r\n"));
    EXPECT_EQ(records[1].mid(39, 20), QString(20, QLatin1Char('r')));
    EXPECT_EQ(records[2].mid(39, 20), QString(20, QLatin1Char(' ')));
    EXPECT_EQ(records[2].mid(7, 21), QStringLiteral("00") + QString(19, QLatin1Char('5')));
}

TEST(SddFile, WhatCannotFitItsPositionsIsRefused)
{
    struct Case {
        const char* what;
        std::function<void(RegistoEAN&)> change;
        int erro;
    };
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
    const FileOutcome out = gravarFicheiroSDD(data.path(), text, QStringLiteral("condomínio"), QDate(2024, 4, 2));
    ASSERT_TRUE(out.ok) << out.reason.toStdString();
    EXPECT_EQ(out.path, QDir(data.path()).filePath(QStringLiteral("SDD/Enviado/20240402_condomínio.txt")));
    QFile file(out.path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    EXPECT_EQ(bytes, text.toLatin1());
    EXPECT_EQ(bytes.count("\r\n"), 2);
    EXPECT_EQ(file.permissions() & (QFileDevice::ReadOther | QFileDevice::ReadGroup), QFileDevice::Permissions());
    file.close();

    // The same name the same day replaces the file.
    ASSERT_TRUE(gravarFicheiroSDD(data.path(), QStringLiteral("ç"), QStringLiteral("condomínio"), QDate(2024, 4, 2)).ok);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("\xE7"));

    for (const QString& bad : {QStringLiteral("a/b"), QStringLiteral("a\\b"), QStringLiteral(".."), QStringLiteral("a\tb"),
                               QString()})
        EXPECT_FALSE(gravarFicheiroSDD(data.path(), text, bad, QDate(2024, 4, 2)).ok) << bad.toStdString();
    EXPECT_FALSE(gravarFicheiroSDD(data.path(), QStringLiteral("€"), QStringLiteral("x"), QDate(2024, 4, 2)).ok);
    EXPECT_FALSE(QFile::exists(QDir(data.path()).filePath(QStringLiteral("SDD/Enviado/20240402_x.txt"))));
}
