#pragma once
// A row of one of the DataBase's template tables. Rows whose Count is false
// stay out of their table when the tables load.
namespace Oskvane::GameKit {

class IEntry {
public:
    virtual ~IEntry() = default;
    virtual bool Count() const = 0;
};

}  // namespace Oskvane::GameKit
