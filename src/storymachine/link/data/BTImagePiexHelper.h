#pragma once

#include <QString>

// Turns a story-service picture address into the address of the picture of one size.
class BTImagePiexHelper {
public:
    // Types 0-10 name a size; any other type gives the unsized base. An address that ends in
    // neither "/0" nor "/" gives "".
    static QString picURLWithType(int type, const QString &baseURL);
};
