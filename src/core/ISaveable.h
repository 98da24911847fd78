// A record the saving system can write and read: it names its file and lists its stored fields
// (visitFields, see engine/storage/Json.h).
#pragma once

#include <string>

class ISaveable {
public:
    virtual ~ISaveable() = default;

    // The object to save; every record returns itself.
    virtual const ISaveable& GetSaveableObject() const = 0;
    // The file's base name, without ".json".
    virtual std::string GetFilename() const = 0;

protected:
    ISaveable() = default;
    ISaveable(const ISaveable&) = default;
    ISaveable& operator=(const ISaveable&) = default;
};
