#pragma once

// Options of a record's toMap.
struct ToMapOptions {
    bool dropId = false; // leave out the row key, so that an INSERT lets the database assign it
};
