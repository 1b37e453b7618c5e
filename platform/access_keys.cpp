#include "access_keys.h"

namespace platform {

QString WithoutAccessKeys(QString caption)
{
    // "&&" is a literal ampersand; a single "&" marks the access key.
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption.at(i) == u'&')
            caption.remove(i, 1);
    }
    return caption;
}

} // namespace platform
