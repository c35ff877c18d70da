#pragma once

#include <QString>

// The application's documents folder (head images, voice files, photos, ...). Tests point it at
// a temporary folder.
class QZ_Paths {
public:
    static QString documentsFolder();
    static void setDocumentsFolder(const QString &path); // empty: the user's data folder
    // A sub-folder of the documents folder, created when missing.
    static QString documentsSubfolder(const QString &name);
};
