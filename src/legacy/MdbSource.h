#pragma once

#include "legacy/Source.h"

#include <memory>

namespace lumiro::legacy {

// A legacy pair read in process by the mdbtools library: "Lumiro.mdb" and
// "Contas.mdb" of a folder, opened read-only (the legacy database password
// only guards the files against the legacy program; the library reads them
// without it). Texts come decoded from the files' single-byte code page
// (Windows-1252) as UTF-8.
class MdbSource : public Source {
public:
    // Opens both files; ImportRefused naming the file when one is missing or
    // the library cannot read it (not such a file, or encoded beyond the
    // library's reach), its message in the language of `languageOffset`.
    explicit MdbSource(const QString& legacyFolder, int languageOffset = 0);
    ~MdbSource() override;

    std::vector<SourceTable> tables(File file) override;
    void rows(File file, const QString& table, const std::function<bool(const RawRow&)>& onRow) override;

    // Whether the library reads the file as a legacy database (for a file
    // given by path, the refusal's message otherwise).
    static QString refusalFor(const QString& path, int languageOffset = 0);

    struct Handle; // one open file of the library

private:
    std::unique_ptr<Handle> main_;
    std::unique_ptr<Handle> accounts_;
    int language_;
    Handle& handle(File file);
};

// The library's column type codes as legacy types.
LegacyType legacyTypeOf(int libraryType);

} // namespace lumiro::legacy
