#include "support/ZipFiles.h"

#include <QFile>
#include <gtest/gtest.h>
#include <zip.h>

namespace brevann::test {

void writeZip(const QString& path, const QList<ZipEntry>& entries)
{
    QFile::remove(path);
    int code = 0;
    zip_t* za = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    ASSERT_NE(za, nullptr) << code;
    for (const ZipEntry& e : entries) {
        zip_source_t* src = zip_source_buffer(za, e.bytes.constData(), zip_uint64_t(e.bytes.size()), 0);
        ASSERT_NE(src, nullptr);
        const zip_int64_t at = zip_file_add(za, e.name.toUtf8().constData(), src, ZIP_FL_ENC_UTF_8);
        ASSERT_GE(at, 0) << zip_strerror(za);
        if (e.uncompressed) {
            ASSERT_EQ(zip_set_file_compression(za, zip_uint64_t(at), ZIP_CM_STORE, 0), 0) << zip_strerror(za);
        }
        if (!e.password.isEmpty()) {
            ASSERT_EQ(zip_file_set_encryption(za, zip_uint64_t(at), ZIP_EM_TRAD_PKWARE, e.password.constData()), 0)
                << zip_strerror(za);
        }
    }
    // The buffers above live until here, where libzip reads them.
    ASSERT_EQ(zip_close(za), 0) << zip_strerror(za);
}

}  // namespace brevann::test
