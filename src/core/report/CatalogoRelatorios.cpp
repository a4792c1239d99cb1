/*
 * Maps report numbers to template names and finds the template file for a number or a name. Both
 * lookups try the custom folder first, under the name with "P" and the extension appended, and
 * then the standard resource folder. When neither file exists, caminhoRelatorio falls back to the
 * generic template, while locateNamed, which also checks the name, throws instead. templateName
 * searches the numbered entries and the extra documents together, but entries() lists only the
 * numbered ones.
 */
#include "CatalogoRelatorios.h"

#include "core/report/ReportError.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

namespace lumiro::report {

namespace {

// Numbers 24 and 97 have no template.
const std::vector<CatalogueEntry> kEntries = {
    {0, QStringLiteral("C_rSegCol")},
    {1, QStringLiteral("C_rAgendaA")},
    {2, QStringLiteral("C_rAnalExerc")},
    {3, QStringLiteral("C_rAnaliseExercicio3")},
    {4, QStringLiteral("C_rAnaliseExercicio4")},
    {5, QStringLiteral("C_CCDividasDetalhada")},
    {6, QStringLiteral("C_CCDividasResumida")},
    {7, QStringLiteral("C_rAssembleia")},
    {8, QStringLiteral("C_rFracAtr")},
    {9, QStringLiteral("C_rFracAtrD")},
    {10, QStringLiteral("C_rFracAtrEntD")},
    {11, QStringLiteral("C_rPagAtr")},
    {12, QStringLiteral("C_rPagAtrD")},
    {13, QStringLiteral("C_rAusenciasAssembleia")},
    {14, QStringLiteral("C_rAviso")},
    {15, QStringLiteral("C_rAvisoRec")},
    {16, QStringLiteral("C_rBalanco")},
    {17, QStringLiteral("C_rBalForn")},
    {18, QStringLiteral("C_rBalFornExc")},
    {19, QStringLiteral("C_rBalFornSZona")},
    {20, QStringLiteral("C_rBalFornSZonaExc")},
    {21, QStringLiteral("C_rBalFrac")},
    {22, QStringLiteral("C_rBalFracSZona")},
    {23, QStringLiteral("C_rBalFracPagadores")},
    {25, QStringLiteral("C_rCaixaDC")},
    {26, QStringLiteral("C_rCarta")},
    {27, QStringLiteral("C_rCartaCob")},
    {28, QStringLiteral("C_rCheque")},
    {29, QStringLiteral("C_rCirculA")},
    {30, QStringLiteral("C_rCond")},
    {31, QStringLiteral("C_rCons")},
    {32, QStringLiteral("C_rCCCond")},
    {33, QStringLiteral("C_rCCForD")},
    {34, QStringLiteral("C_rCCProcD")},
    {35, QStringLiteral("C_rCCFraccao")},
    {36, QStringLiteral("C_rCCFraccaoEntidade")},
    {37, QStringLiteral("C_rCCPagador")},
    {38, QStringLiteral("C_rCCFor")},
    {39, QStringLiteral("C_rCCProc")},
    {40, QStringLiteral("c_rContasCorrentes")},
    {41, QStringLiteral("c_rContasCorrentesEnt")},
    {42, QStringLiteral("C_rContasBancarias")},
    {43, QStringLiteral("c_rConv")},
    {44, QStringLiteral("C_rCredito")},
    {45, QStringLiteral("C_rCTTnaEnColec")},
    {46, QStringLiteral("C_rCTTAgEnColec")},
    {47, QStringLiteral("C_rCTTnaEn")},
    {48, QStringLiteral("C_rCTTAgEn")},
    {49, QStringLiteral("C_rCTTAvisosRecIndiv")},
    {50, QStringLiteral("C_rCTTAvisosRecColec")},
    {51, QStringLiteral("C_rCondDados")},
    {52, QStringLiteral("C_rDadosPagador")},
    {53, QStringLiteral("C_rDebitoConta")},
    {54, QStringLiteral("C_rDemonstracaoResultados")},
    {55, QStringLiteral("C_rDesp")},
    {56, QStringLiteral("C_rDespesa")},
    {57, QStringLiteral("C_rDespesaZ")},
    {58, QStringLiteral("C_rDespResum")},
    {59, QStringLiteral("C_rRelValo")},
    {60, QStringLiteral("C_rDeclaracaoIRS")},
    {61, QStringLiteral("C_rExercicio3")},
    {62, QStringLiteral("C_rExtracto")},
    {63, QStringLiteral("C_rCCExtracto")},
    {64, QStringLiteral("C_rSegInd")},
    {65, QStringLiteral("C_rFrac")},
    {66, QStringLiteral("C_rFracCont")},
    {67, QStringLiteral("C_rFracDet")},
    {68, QStringLiteral("C_rJustOrc")},
    {69, QStringLiteral("C_rJustOrcComuns")},
    {70, QStringLiteral("C_rJustOrcComunsORC")},
    {71, QStringLiteral("C_rJustOrcSZona")},
    {72, QStringLiteral("C_rListaDocumentos")},
    {73, QStringLiteral("C_rPaga")},
    {74, QStringLiteral("C_rContac")},
    {75, QStringLiteral("C_rForn")},
    {76, QStringLiteral("C_rProcurador")},
    {77, QStringLiteral("C_rMovimentos")},
    {78, QStringLiteral("O_rDetalha")},
    {79, QStringLiteral("O_rResum")},
    {80, QStringLiteral("C_rOrcamAgrup")},
    {81, QStringLiteral("C_rOrcamFraccao")},
    {82, QStringLiteral("C_rOrcamRes")},
    {83, QStringLiteral("C_rOrcamQuadro")},
    {84, QStringLiteral("C_rOrcam")},
    {85, QStringLiteral("C_rPresAss")},
    {86, QStringLiteral("C_rPresAssFrac")},
    {87, QStringLiteral("C_rProcuracao")},
    {88, QStringLiteral("C_rQuotasPagas")},
    {89, QStringLiteral("C_rRecebimentosFraccao")},
    {90, QStringLiteral("C_rRecebimentosFraccaoResumida")},
    {91, QStringLiteral("C_rPagRec")},
    {92, QStringLiteral("C_rPagRecD")},
    {93, QStringLiteral("C_rRecebimentosFraccaoEnt")},
    {94, QStringLiteral("C_rRecebimentosEntidade")},
    {95, QStringLiteral("C_rRecibo")},
    {96, QStringLiteral("C_rRubOrc")},
    {98, QStringLiteral("C_rSimPExt")},
    {99, QStringLiteral("C_rSimProc")},
    {100, QStringLiteral("C_rValoresporLiquidar")},
    {101, QStringLiteral("C_rPagamentosFornecedores")},
    {102, QStringLiteral("C_rProblemasDespesas")},
};

// Documents that had no number of their own (opened by their file), numbered
// from 1001 so that the registry and the presenter reach them as the others.
const std::vector<CatalogueEntry> kDocuments = {
    {1001, QStringLiteral("C_rDeclFRf")},
};

// Fallback template for numbered reports without a file of their own; locateNamed never uses it.
const QString kGeneric = QStringLiteral("_generico");

bool validName(const QString& name)
{
    // Letters, digits and underscore only, so a name can hold no path separator or dot.
    static const QRegularExpression re(QStringLiteral("^[A-Za-z0-9_]+$"));
    return re.match(name).hasMatch();
}

} // namespace

const std::vector<CatalogueEntry>& CatalogoRelatorios::entries()
{
    // Only the numbered reports; the documents from 1001 are reached through templateName alone.
    return kEntries;
}

std::optional<QString> CatalogoRelatorios::templateName(int number)
{
    // Numbered entries are searched before the documents, and the first match wins.
    for (const auto* list : {&kEntries, &kDocuments})
        for (const CatalogueEntry& e : *list)
            if (e.number == number)
                return e.name;
    return std::nullopt;
}

QString CatalogoRelatorios::customFolder(const InstallSettings& settings)
{
    // The templates subfolder of the installation's data folder.
    return QDir(settings.dataFolder).filePath(QStringLiteral("templates"));
}

QString CatalogoRelatorios::standardFolder()
{
    // A Qt resource path, so the standard templates come from within the application.
    return QStringLiteral(":/reports");
}

TemplateSource CatalogoRelatorios::caminhoRelatorio(int number, const QString& customFolder)
{
    const std::optional<QString> name = templateName(number);
    if (!name)
        throw ReportError(QStringLiteral("Não existe modelo para o relatório número %1.").arg(number));
    TemplateSource source;
    source.name = *name;
    // Example: number 16 gives the custom file C_rBalancoP followed by the extension, inside
    // customFolder.
    const QString custom = QDir(customFolder).filePath(*name + QStringLiteral("P") + extension());
    // The empty check comes before exists, so an empty folder never looks up a file relative to
    // the working directory.
    if (!customFolder.isEmpty() && QFile::exists(custom)) {
        source.path = custom;
        source.customised = true;
        return source;
    }
    const QString standard = standardFolder() + QLatin1Char('/') + *name + extension();
    if (QFile::exists(standard)) {
        source.path = standard;
        return source;
    }
    // Neither file exists, so the generic template is used and flagged for the caller.
    source.path = standardFolder() + QLatin1Char('/') + kGeneric + extension();
    source.generic = true;
    return source;
}

TemplateSource CatalogoRelatorios::locateNamed(const QString& name, const QString& customFolder)
{
    // Uses the catalogue's own extension.
    return locateNamed(name, customFolder, extension());
}

TemplateSource CatalogoRelatorios::locateNamed(const QString& name, const QString& customFolder,
                                               const QString& fileExtension)
{
    // Names come from templates; only plain names reach the file system.
    if (!validName(name))
        throw ReportError(QStringLiteral("O nome de modelo \"%1\" não é válido.").arg(name));
    TemplateSource source;
    source.name = name;
    const QString custom = QDir(customFolder).filePath(name + QStringLiteral("P") + fileExtension);
    // Same order as caminhoRelatorio: a customised copy wins over the standard one.
    if (!customFolder.isEmpty() && QFile::exists(custom)) {
        source.path = custom;
        source.customised = true;
        return source;
    }
    const QString standard = standardFolder() + QLatin1Char('/') + name + fileExtension;
    // Unlike caminhoRelatorio, a named template has no generic fallback.
    if (!QFile::exists(standard))
        throw ReportError(QStringLiteral("O modelo \"%1\" não existe.").arg(name));
    source.path = standard;
    return source;
}

} // namespace lumiro::report
