#!/usr/bin/env python3
"""Prints a JSON description of an MS-NRBF stream (.NET BinaryFormatter).

A reader of its own, kept apart from the game's C++ codec so that tests can
check one against the other. Standard library only.

    nrbf_inspect.py FILE [--compact]

Output: {"header", "libraries", "bytesRead", "root"}. An object is described
once, where a walk from the root first meets it; later meetings give
{"ref": id}. Strings are plain JSON strings, DateTime is {"ticks", "kind"},
TimeSpan is {"ticks"}, Decimal and Char are strings. A class gives "class",
"library", "members" (name, binaryType, primitiveType or typeName, value) and
"values" (name -> value); a generic dictionary also gives "entries" (key,
value) and a generic list "items".
"""
import json
import struct
import sys

BINARY_TYPES = ["Primitive", "String", "Object", "SystemClass", "Class",
                "ObjectArray", "StringArray", "PrimitiveArray"]
PRIMITIVES = {1: "Boolean", 2: "Byte", 3: "Char", 5: "Decimal", 6: "Double",
              7: "Int16", 8: "Int32", 9: "Int64", 10: "SByte", 11: "Single",
              12: "TimeSpan", 13: "DateTime", 14: "UInt16", 15: "UInt32",
              16: "UInt64"}
FIXED = {1: "<?", 2: "<B", 6: "<d", 7: "<h", 8: "<i", 9: "<q", 10: "<b",
         11: "<f", 12: "<q", 14: "<H", 15: "<I", 16: "<Q"}
RECORD_NAMES = {1: "ClassWithId", 4: "SystemClassWithMembersAndTypes",
                5: "ClassWithMembersAndTypes", 6: "BinaryObjectString",
                7: "BinaryArray", 15: "ArraySinglePrimitive",
                16: "ArraySingleObject", 17: "ArraySingleString"}
ARRAY_TYPES = ["Single", "Jagged", "Rectangular", "SingleOffset",
               "JaggedOffset", "RectangularOffset"]

NULL = ("null",)


class NrbfError(Exception):
    pass


class Stream:
    def __init__(self, data):
        self.data = data
        self.pos = 0
        self.objects = {}     # id -> raw object
        self.classes = {}     # id of a record with metadata -> class metadata
        self.libraries = {}

    def take(self, n):
        if n < 0 or self.pos + n > len(self.data):
            raise NrbfError("offset %d: %d bytes wanted, %d left" % (self.pos, n, len(self.data) - self.pos))
        chunk = self.data[self.pos:self.pos + n]
        self.pos += n
        return chunk

    def unpack(self, fmt):
        return struct.unpack(fmt, self.take(struct.calcsize(fmt)))[0]

    def byte(self):
        return self.unpack("<B")

    def int32(self):
        return self.unpack("<i")

    def text(self):
        length, shift = 0, 0
        while True:
            b = self.byte()
            length |= (b & 0x7F) << shift
            shift += 7
            if not b & 0x80:
                break
            if shift > 28:
                raise NrbfError("offset %d: bad string length" % self.pos)
        return self.take(length).decode("utf-8", errors="replace")

    def primitive(self, code):
        if code == 3:  # one UTF-8 encoded character
            first = self.data[self.pos] if self.pos < len(self.data) else 0
            size = 1 if first < 0x80 else 2 if first < 0xE0 else 3 if first < 0xF0 else 4
            return self.take(size).decode("utf-8", errors="replace")
        if code == 5:
            return self.text()
        if code == 13:
            raw = self.unpack("<Q")
            return {"ticks": raw & ((1 << 62) - 1), "kind": raw >> 62}
        if code == 12:
            return {"ticks": self.unpack("<q")}
        if code not in FIXED:
            raise NrbfError("offset %d: primitive type %d has no value" % (self.pos, code))
        value = self.unpack(FIXED[code])
        return value

    def type_info(self, binary_type):
        if binary_type in (0, 7):
            return {"primitiveType": self.byte()}
        if binary_type == 3:
            return {"typeName": self.text()}
        if binary_type == 4:
            return {"typeName": self.text(), "libraryId": self.int32()}
        if binary_type > 7:
            raise NrbfError("offset %d: binary type %d" % (self.pos, binary_type))
        return {}

    def register(self, obj):
        if obj["id"] in self.objects:
            raise NrbfError("object id %d defined twice" % obj["id"])
        self.objects[obj["id"]] = obj
        return ("ref", obj["id"])

    # -- records ------------------------------------------------------------

    def value_record(self):
        """A record standing for one member value or element."""
        kind = self.byte()
        while kind == 12:
            self.library()
            kind = self.byte()
        if kind == 10:
            return NULL
        if kind == 13:
            return ("nulls", self.byte())
        if kind == 14:
            return ("nulls", self.int32())
        if kind == 9:
            return ("ref", self.int32())
        if kind == 8:
            code = self.byte()
            return ("prim", code, self.primitive(code))
        return self.object_record(kind)

    def library(self):
        lib_id = self.int32()
        self.libraries[lib_id] = self.text()

    def object_record(self, kind):
        if kind == 6:
            obj_id = self.int32()
            return self.register({"id": obj_id, "kind": "string", "record": 6, "text": self.text()})
        if kind in (1, 4, 5):
            return self.class_record(kind)
        if kind in (7, 15, 16, 17):
            return self.array_record(kind)
        raise NrbfError("offset %d: record type %d where an object belongs" % (self.pos - 1, kind))

    def class_record(self, kind):
        obj_id = self.int32()
        if kind == 1:
            meta_id = self.int32()
            if meta_id not in self.classes:
                raise NrbfError("ClassWithId %d: no metadata %d" % (obj_id, meta_id))
            meta = self.classes[meta_id]
        else:
            name = self.text()
            count = self.int32()
            names = [self.text() for _ in range(count)]
            types = [self.byte() for _ in range(count)]
            infos = [self.type_info(t) for t in types]
            library = self.int32() if kind == 5 else None
            meta = {"name": name, "library": library,
                    "members": [dict(name=n, binaryType=t, **i) for n, t, i in zip(names, types, infos)]}
            self.classes[obj_id] = meta
        obj = {"id": obj_id, "kind": "class", "record": kind, "meta": meta, "values": []}
        ref = self.register(obj)
        for member in meta["members"]:
            if member["binaryType"] == 0:
                obj["values"].append(("prim", member["primitiveType"], self.primitive(member["primitiveType"])))
            else:
                value = self.value_record()
                if value[0] == "nulls":
                    raise NrbfError("a run of nulls among the members of %s" % meta["name"])
                obj["values"].append(value)
        return ref

    def array_record(self, kind):
        obj_id = self.int32()
        obj = {"id": obj_id, "kind": "array", "record": kind, "elements": []}
        if kind == 7:
            array_type = self.byte()
            rank = self.int32()
            lengths = [self.int32() for _ in range(rank)]
            bounds = [self.int32() for _ in range(rank)] if array_type in (3, 4, 5) else [0] * rank
            element_type = self.byte()
            element = dict(binaryType=element_type, **self.type_info(element_type))
            obj.update(arrayType=ARRAY_TYPES[array_type], lengths=lengths, lowerBounds=bounds)
        else:
            lengths, bounds = [self.int32()], [0]
            if kind == 15:
                element = {"binaryType": 0, "primitiveType": self.byte()}
            else:
                element = {"binaryType": 6 if kind == 17 else 2}
        obj.update(lengths=lengths, lowerBounds=bounds, elementType=element)
        ref = self.register(obj)
        count = 1
        for n in lengths:
            count *= n
        if element["binaryType"] == 0:
            obj["elements"] = [("prim", element["primitiveType"], self.primitive(element["primitiveType"]))
                               for _ in range(count)]
            return ref
        while len(obj["elements"]) < count:
            value = self.value_record()
            if value[0] == "nulls":
                if value[1] > count - len(obj["elements"]):
                    raise NrbfError("array %d: too many nulls" % obj_id)
                obj["elements"].extend([NULL] * value[1])
            else:
                obj["elements"].append(value)
        return ref

    def read(self):
        if self.byte() != 0:
            raise NrbfError("no SerializationHeader record")
        header = {"rootId": self.int32(), "headerId": self.int32(),
                  "majorVersion": self.int32(), "minorVersion": self.int32()}
        while True:
            kind = self.byte()
            if kind == 11:
                break
            if kind == 12:
                self.library()
            else:
                self.object_record(kind)
        return header


class Describer:
    def __init__(self, stream):
        self.s = stream
        self.seen = set()

    def target(self, value):
        if value[0] != "ref":
            return None
        if value[1] not in self.s.objects:
            raise NrbfError("reference to object %d, never defined" % value[1])
        return self.s.objects[value[1]]

    def value(self, value):
        if value == NULL:
            return None
        if value[0] == "prim":
            return value[2]
        obj = self.target(value)
        if obj["kind"] == "string":
            return obj["text"]
        if obj["id"] in self.seen:
            return {"ref": obj["id"]}
        self.seen.add(obj["id"])
        return self.describe(obj)

    def describe(self, obj):
        out = {"id": obj["id"], "record": RECORD_NAMES[obj["record"]]}
        if obj["kind"] == "array":
            for key in ("arrayType", "lengths", "lowerBounds", "elementType"):
                if key in obj:
                    out[key] = obj[key]
            out["elements"] = [self.value(v) for v in obj["elements"]]
            return out
        meta = obj["meta"]
        out["class"] = meta["name"]
        out["library"] = self.s.libraries.get(meta["library"]) if meta["library"] is not None else None
        members, values = [], {}
        for info, raw in zip(meta["members"], obj["values"]):
            entry = dict(info)
            entry["binaryTypeName"] = BINARY_TYPES[info["binaryType"]]
            entry["value"] = self.value(raw)
            members.append(entry)
            values[info["name"]] = entry["value"]
        out["members"] = members
        out["values"] = values
        if meta["name"].startswith("System.Collections.Generic.Dictionary`2"):
            out["entries"] = self.entries(obj)
        if meta["name"].startswith("System.Collections.Generic.List`1"):
            out["items"] = self.items(obj)
        return out

    def raw_member(self, obj, name):
        for info, raw in zip(obj["meta"]["members"], obj["values"]):
            if info["name"] == name:
                return raw
        return None

    def entries(self, dictionary):
        pairs = self.raw_member(dictionary, "KeyValuePairs")
        if pairs is None or pairs == NULL:
            return []
        result = []
        for element in self.target(pairs)["elements"]:
            pair = self.target(element)
            result.append({"key": self.value(self.raw_member(pair, "key")),
                           "value": self.value(self.raw_member(pair, "value"))})
        return result

    def items(self, lst):
        size = self.raw_member(lst, "_size")[2]
        array = self.target(self.raw_member(lst, "_items"))
        return [self.value(v) for v in array["elements"][:size]]


def inspect(data):
    stream = Stream(data)
    header = stream.read()
    if header["rootId"] not in stream.objects:
        raise NrbfError("root object %d missing" % header["rootId"])
    describer = Describer(stream)
    root = describer.value(("ref", header["rootId"]))
    return {"header": header,
            "libraries": {str(k): v for k, v in sorted(stream.libraries.items())},
            "bytesRead": stream.pos,
            "root": root}


def main(argv):
    args = [a for a in argv[1:] if not a.startswith("--")]
    if len(args) != 1:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    try:
        with open(args[0], "rb") as f:
            result = inspect(f.read())
    except (OSError, NrbfError, struct.error, KeyError, IndexError, TypeError) as e:
        print("nrbf_inspect: %s: %s" % (args[0], e), file=sys.stderr)
        return 1
    json.dump(result, sys.stdout, indent=None if "--compact" in argv else 2, ensure_ascii=False)
    print()
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
