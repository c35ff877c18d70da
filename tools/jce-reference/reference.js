#!/usr/bin/env node
// An independent JCE/WUP codec (@tars/stream) speaking packet version 2, with the 32 story-service
// records declared on it. The tests and the benchmark compare our codec against it.
//
//   node reference.js rows <seed> <per-class>  random rows: values and the bytes this codec gives
//   node reference.js decode                   stdin: [{kind, class | attributes, hex}], stdout: the values read
//   node reference.js bench <packets>          encode + decode of a reply of 100 stories, ns per packet
'use strict';
const Tars = require('@tars/stream');

// tag, field, kind (u32, i64, bool, text, rec:X, list:X), required, default
const SCHEMA = {
  SComm: [[0, 'uLC', 'u32', true], [1, 'uDevice', 'u32', true], [2, 'uStamp', 'u32', false], [3, 'uAgeplanID', 'u32', false, 99], [4, 'uLastID', 'u32', false], [5, 'uCount', 'u32', false], [6, 'ePic', 'i64', false], [7, 'lUser', 'i64', false], [8, 'strTicket', 'text', false], [9, 'uDistrict', 'u32', false], [10, 'uBirthday', 'u32', false], [11, 'uGender', 'u32', false], [12, 'needMoney', 'bool', false]],
  SRComm: [[0, 'uLC', 'u32', true], [1, 'uDevice', 'u32', false], [2, 'lUser', 'i64', false]],
  MaSPFile: [[0, 'strUrl', 'text', true], [1, 'uVer', 'u32', true]],
  MaSRFile: [[0, 'strUrl', 'text', true], [1, 'uSize', 'u32', true], [2, 'uVer', 'u32', true]],
  MaSStory: [[0, 'uID', 'u32', true], [1, 'strName', 'text', true], [2, 'eType', 'i64', true], [3, 'strAnnouncer', 'text', true], [4, 'uSeconds', 'u32', true], [5, 'uStamp', 'u32', true], [6, 'sLogo', 'rec:MaSPFile', false], [7, 'sPic', 'rec:MaSPFile', false], [8, 'vecTipAudio', 'list:MaSRFile', false], [9, 'vecRes', 'list:MaSRFile', false], [10, 'strBeatPoint', 'text', false], [11, 'strPlayData', 'text', false]],
  SGuideTypeInfo: [[0, 'uID', 'u32', true], [1, 'strTypeText', 'text', true]],
  SGuideAlbum: [[0, 'uID', 'u32', true], [1, 'strName', 'text', true], [2, 'eGuideType', 'u32', true], [3, 'uStoryCount', 'u32', true], [4, 'uStamp', 'u32', true], [5, 'sLogo', 'rec:MaSPFile', false], [6, 'sPic', 'rec:MaSPFile', false], [7, 'strIntro', 'text', false], [8, 'uColor', 'u32', false]],
  SGetCustomGuideInfoReq: [[0, 'sComm', 'rec:SComm', true]],
  SGetCustomGuideInfoResp: [[0, 'uStamp', 'u32', true], [1, 'uTotal', 'u32', true], [2, 'vecGuideInfo', 'list:SGuideTypeInfo', true], [3, 'vecSGuideAlbum', 'list:SGuideAlbum', false]],
  SGetCGStorysReq: [[0, 'uGuideID', 'u32', true], [1, 'sComm', 'rec:SComm', true]],
  SGetCGtorysResp: [[0, 'uStamp', 'u32', true], [1, 'uTotal', 'u32', false], [2, 'vecStorys', 'list:MaSStory', false]],
  SSingleMachineStoryRequest: [[0, 'uStoryID', 'u32', true], [1, 'sComm', 'rec:SComm', true]],
  SSingleMachineStoryResponse: [[0, 'stStory', 'rec:MaSStory', true]],
  SOS: [[0, 'sComm', 'rec:SRComm', true], [1, 'vData', 'list:SOSItem', false]],
  SOSItem: [[0, 'uEventID', 'u32', false], [1, 'uStamp', 'u32', false], [2, 'sValue', 'text', false]],
  SComm1: [[0, 'uLC', 'u32', true], [1, 'uDevice', 'u32', true], [2, 'lUser', 'u32', true], [3, 'strTicket', 'text', true], [4, 'uAgeplanID', 'u32', true, 99], [5, 'ePic', 'i64', true], [6, 'uDistrict', 'u32', true], [7, 'uBirthday', 'u32', true], [8, 'uGender', 'u32', true], [9, 'sXinGeToken', 'text', false], [10, 'uChannel', 'u32', false]],
  SMBannerRequest: [[0, 'sComm', 'rec:SComm1', true], [1, 'uScreen_height', 'u32', true], [2, 'uScreen_width', 'u32', true]],
  SMBannerResponse: [[0, 'uStamp', 'u32', true], [1, 'vRes', 'list:SMBannerResource', true]],
  SMBannerResource: [[0, 'lID', 'i64', true], [1, 'uType', 'u32', true], [2, 'sImgUrl', 'text', true], [3, 'sDescMsg', 'text', true], [4, 'sDownloadUrl', 'text', true], [5, 'sRunUrl', 'text', true], [6, 'uShowTimes', 'u32', true], [7, 'uStartTime', 'u32', true], [8, 'uEndTime', 'u32', true]],
  SPrice: [[0, 'uBalance', 'u32', true], [1, 'uDiscount', 'u32', true, 100], [2, 'uRealy', 'u32', true], [3, 'uBegin', 'u32', false], [4, 'uEnd', 'u32', false]],
  SCargo: [[0, 'uID', 'u32', true], [1, 'strPage', 'text', true], [2, 'eClassify', 'i64', true], [3, 'uSubID', 'u32', true], [4, 'sPrice', 'rec:SPrice', true], [5, 'uCount', 'u32', true], [6, 'bEnableShare', 'bool', false, true], [7, 'bEnablePresent', 'bool', false, true], [8, 'bEnableTicket', 'bool', false, true]],
  SPage: [[0, 'uStamp', 'u32', true], [1, 'uLastID', 'u32', true], [2, 'uCount', 'u32', true], [3, 'bASC', 'bool', true, true]],
  SRFile: [[0, 'strUrl', 'text', true], [1, 'uSize', 'u32', true], [2, 'uVer', 'u32', true]],
  SInstrument: [[0, 'uID', 'u32', true], [1, 'strName', 'text', true], [2, 'eType', 'i64', true], [4, 'uStoryCount', 'u32', true], [5, 'uStamp', 'u32', true], [6, 'sLogo', 'rec:MaSPFile', false], [7, 'sPic', 'rec:MaSPFile', false], [8, 'strIntro', 'text', false]],
  SGetInstrumentReq: [[0, 'sComm', 'rec:SComm', true]],
  SGetInstrumentResp: [[0, 'uStamp', 'u32', true], [1, 'uTotal', 'u32', false], [2, 'vecInstruments', 'list:SInstrument', false]],
  SGetInstrumentStoryListReq: [[0, 'uInstrumentID', 'u32', true], [1, 'sComm', 'rec:SComm', true]],
  SGetInstrumentStoryListResp: [[0, 'uStamp', 'u32', true], [1, 'uTotal', 'u32', false], [2, 'vecStorys', 'list:MaSStory', false]],
  SGetPlayStorysReq: [[0, 'sComm', 'rec:SComm', true]],
  SGetPlayStorysResp: [[0, 'uStamp', 'u32', true], [1, 'uTotal', 'u32', false], [2, 'vecStorys', 'list:MaSStory', false]],
  SGetSleepStoryReq: [[0, 'sComm', 'rec:SComm', true]],
  SGetSleepStoryResp: [[0, 'uStamp', 'u32', true], [1, 'uTotal', 'u32', false], [2, 'vecStorys', 'list:MaSStory', false]],
};

const TYPES = {};

function defaultOf(kind, def) {
  if (def !== undefined) return def;
  if (kind === 'u32') return 0;
  if (kind === 'i64') return '0';
  if (kind === 'bool') return false;
  if (kind === 'text') return '';
  return null;
}

// A record type on the reference codec: fields written in tag order, an absent optional record or
// list left out, values as plain objects (64-bit numbers as decimal text, absent as null).
function defineStruct(name, fields) {
  const T = function () {
    for (const [, field, kind, required, def] of fields) {
      if (kind.startsWith('rec:') && required) this[field] = new TYPES[kind.slice(4)]();
      else if (kind.startsWith('list:') && required) this[field] = Tars.List(TYPES[kind.slice(5)]);
      else this[field] = defaultOf(kind, def);
    }
  };
  T._classname = 'KP.' + name;
  T.prototype._classname = T._classname;
  T._write = (os, tag, value) => os.writeStruct(tag, value);
  T._read = (is, tag, def) => is.readStruct(tag, true, def || T);
  T.new = () => new T();
  T.create = (is) => T._readFrom(is);
  T.prototype._writeTo = function (os) {
    for (const [tag, field, kind] of fields) {
      const v = this[field];
      if (kind === 'u32') os.writeUInt32(tag, v);
      else if (kind === 'i64') os.writeInt64(tag, v, true);
      else if (kind === 'bool') os.writeBoolean(tag, v);
      else if (kind === 'text') os.writeString(tag, v);
      else if (v === null) continue;
      else if (kind.startsWith('rec:')) os.writeStruct(tag, v);
      else os.writeList(tag, v);
    }
  };
  T._readFrom = function (is) {
    const t = new T();
    for (const [tag, field, kind, required, def] of fields) {
      if (kind === 'u32') t[field] = is.readInt64(tag, required, defaultOf(kind, def));
      else if (kind === 'i64') t[field] = String(is.readInt64(tag, required, '0', true));
      else if (kind === 'bool') t[field] = is.readBoolean(tag, required, defaultOf(kind, def));
      else if (kind === 'text') t[field] = is.readString(tag, required, '');
      else if (kind.startsWith('rec:')) {
        if (is._skipToTag(tag, required)) t[field] = is.readStruct(tag, true, TYPES[kind.slice(4)]);
      } else {
        const absent = Tars.List(TYPES[kind.slice(5)]);
        const list = is.readList(tag, required, absent);
        if (list !== absent) t[field] = list;
      }
    }
    return t;
  };
  return T;
}
for (const name of Object.keys(SCHEMA)) TYPES[name] = defineStruct(name, SCHEMA[name]);

function toPlain(name, record) {
  const out = {};
  for (const [, field, kind] of SCHEMA[name]) {
    const v = record[field];
    if (v === null || v === undefined) out[field] = null;
    else if (kind.startsWith('rec:')) out[field] = toPlain(kind.slice(4), v);
    else if (kind.startsWith('list:')) out[field] = v.value.map((e) => toPlain(kind.slice(5), e));
    else out[field] = kind === 'i64' ? String(v) : v;
  }
  return out;
}

function fromPlain(name, plain) {
  const t = new TYPES[name]();
  for (const [, field, kind] of SCHEMA[name]) {
    const v = plain[field];
    if (v === null) t[field] = null;
    else if (kind.startsWith('rec:')) t[field] = fromPlain(kind.slice(4), v);
    else if (kind.startsWith('list:')) {
      const list = Tars.List(TYPES[kind.slice(5)]);
      for (const e of v) list.push(fromPlain(kind.slice(5), e));
      t[field] = list;
    } else t[field] = v;
  }
  return t;
}

// mulberry32: the same rows for the same seed on every machine.
function generator(seed) {
  let a = seed >>> 0;
  const next = () => {
    a = (a + 0x6d2b79f5) >>> 0;
    let t = a;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
  const int = (n) => Math.floor(next() * n);
  const pick = (list) => list[int(list.length)];
  return { next, int, pick };
}

const U32_EDGES = [0, 1, 99, 127, 128, 255, 256, 32767, 32768, 65535, 60088888, 2147483647, 2147483648, 3000000000, 4294967295];
const I64_EDGES = ['0', '1', '-1', '127', '-128', '-129', '32768', '-32769', '2147483647', '2147483648', '-2147483649',
  '9007199254740993', '-9007199254740993', '9223372036854775807', '-9223372036854775808'];
const CHARS = 'abcXYZ019 _-/:.?&=故事小明红刚睡前儿歌🎵';

function randomText(g) {
  const roll = g.int(10);
  if (roll === 0) return '';
  if (roll === 1) return 'a'.repeat(g.pick([255, 256, 300]));
  const chars = Array.from(CHARS);
  let s = '';
  const n = 2 + g.int(24);
  for (let i = 0; i < n; i++) s += g.pick(chars);
  return s;
}

function randomI64(g) {
  if (g.int(2)) return g.pick(I64_EDGES);
  const high = BigInt(g.int(4294967296)) - 2147483648n;
  return String(high * 4294967296n + BigInt(g.int(4294967296)));
}

function randomValue(g, kind, required, depth) {
  if (kind === 'u32') return g.int(2) ? g.pick(U32_EDGES) : g.int(4294967296);
  if (kind === 'i64') return randomI64(g);
  if (kind === 'bool') return g.int(2) === 1;
  if (kind === 'text') return randomText(g);
  if (!required && g.int(3) === 0) return null;
  if (kind.startsWith('rec:')) return randomRecord(g, kind.slice(4), depth + 1);
  const n = depth > 2 ? 0 : g.int(4);
  const out = [];
  for (let i = 0; i < n; i++) out.push(randomRecord(g, kind.slice(5), depth + 1));
  return out;
}

function randomRecord(g, name, depth = 0) {
  const plain = {};
  for (const [, field, kind, required] of SCHEMA[name]) plain[field] = randomValue(g, kind, required, depth);
  return plain;
}

function encodeRecord(name, plain) {
  const os = new Tars.TarsOutputStream();
  fromPlain(name, plain)._writeTo(os);
  return os.getBinBuffer().toNodeBuffer();
}

function decodeRecord(name, bytes) {
  const is = new Tars.TarsInputStream(new Tars.BinBuffer(bytes));
  return toPlain(name, TYPES[name]._readFrom(is));
}

// The attribute kinds of a packet: the reference's own puts, and for the generic number our
// one-letter type codes.
const ATTRIBUTE_KINDS = ['record', 'string', 'bytes', 'bool', 'char', 'short', 'int32', 'int64', 'float', 'double', 'i', 'f', 'd'];

function nonZeroReal(g, single) {
  let v = (g.next() - 0.5) * Math.pow(10, g.int(12) - 4);
  if (v === 0) v = 1.5;
  return single ? Math.fround(v) : v;
}

function randomAttribute(g, kind) {
  switch (kind) {
  case 'record': { const cls = g.pick(Object.keys(SCHEMA)); return { cls, value: randomRecord(g, cls) }; }
  case 'string': return { value: randomText(g) };
  case 'bytes': { const n = g.int(40); let hex = ''; for (let i = 0; i < n; i++) hex += g.int(256).toString(16).padStart(2, '0'); return { value: hex }; }
  case 'bool': return { value: g.int(2) === 1 };
  case 'char': return { value: g.int(256) - 128 };
  case 'short': return { value: g.int(65536) - 32768 };
  case 'int32': case 'i': return kind === 'i' ? { value: randomI64(g) } : { value: g.int(4294967296) - 2147483648 };
  case 'int64': return { value: randomI64(g) };
  case 'float': case 'f': return { value: nonZeroReal(g, true) };
  case 'double': case 'd': return { value: nonZeroReal(g, false) };
  }
}

const CODE_TYPES = { i: { _classname: 'i' }, f: { _classname: 'f' }, d: { _classname: 'd' } };

function putAttribute(tup, a) {
  const at = tup._attribute;
  switch (a.kind) {
  case 'record': return tup.writeStruct(a.name, fromPlain(a.cls, a.value));
  case 'string': return tup.writeString(a.name, a.value);
  case 'bytes': return tup.writeBytes(a.name, new Tars.BinBuffer(Buffer.from(a.value, 'hex')));
  case 'bool': return tup.writeBoolean(a.name, a.value);
  case 'char': return tup.writeInt8(a.name, a.value);
  case 'short': return tup.writeInt16(a.name, a.value);
  case 'int32': return tup.writeInt32(a.name, a.value);
  case 'int64': return tup.writeInt64(a.name, a.value, true);
  case 'float': return tup.writeFloat(a.name, a.value);
  case 'double': return tup.writeDouble(a.name, a.value);
  case 'i': return at._setkey(a.name, a.value, CODE_TYPES.i, at._buff.writeInt64, true);
  case 'f': return at._setkey(a.name, a.value, CODE_TYPES.f, at._buff.writeFloat);
  case 'd': return at._setkey(a.name, a.value, CODE_TYPES.d, at._buff.writeDouble);
  }
}

function getAttribute(tup, a) {
  const at = tup._attribute;
  switch (a.kind) {
  case 'record': return toPlain(a.cls, tup.readStruct(a.name, TYPES[a.cls]));
  case 'string': return tup.readString(a.name);
  case 'bytes': return tup.readBytes(a.name).toNodeBuffer().toString('hex');
  case 'bool': return tup.readBoolean(a.name);
  case 'char': return tup.readInt8(a.name);
  case 'short': return tup.readInt16(a.name);
  case 'int32': return tup.readInt32(a.name);
  case 'int64': return String(tup.readInt64(a.name, undefined, true));
  case 'float': return tup.readFloat(a.name);
  case 'double': return tup.readDouble(a.name);
  case 'i': return String(at._getkey(a.name, undefined, CODE_TYPES.i, at._temp.readInt64, true));
  case 'f': return at._getkey(a.name, undefined, CODE_TYPES.f, at._temp.readFloat);
  case 'd': return at._getkey(a.name, undefined, CODE_TYPES.d, at._temp.readDouble);
  }
}

function sortedMap(object) {
  const map = Tars.Map(Tars.String, Tars.String);
  for (const key of Object.keys(object).sort()) map.insert(key, object[key]);
  return map;
}

function randomPacket(g) {
  const header = {
    cPacketType: g.int(256) - 128,
    iMessageType: g.int(4294967296) - 2147483648,
    iRequestId: g.int(4294967296) - 2147483648,
    sServantName: g.pick(['machine', 'stat', '', randomText(g)]),
    sFuncName: g.pick(['getCustomGuideList', 'getCGStoryList', 'getSingleMachineStory', 'reportOperationStat', randomText(g)]),
    iTimeout: g.int(4294967296) - 2147483648,
    context: {},
    status: {},
  };
  for (let i = g.int(3); i > 0; i--) header.context['k' + randomText(g)] = randomText(g);
  for (let i = g.int(3); i > 0; i--) header.status['s' + randomText(g)] = randomText(g);
  const attributes = [];
  // Every kind once, under names that sort in a known order; names never look like numbers.
  ATTRIBUTE_KINDS.forEach((kind, i) => attributes.push({ name: 'a' + String(i).padStart(2, '0') + kind, kind, ...randomAttribute(g, kind) }));
  if (g.int(2)) attributes.push({ name: '', kind: 'int32', value: g.int(201) - 100 });
  attributes.sort((x, y) => (x.name < y.name ? -1 : x.name > y.name ? 1 : 0));
  return { header, attributes };
}

function encodePacket(p) {
  const tup = new Tars.Tup();
  tup.tupVersion = 2;
  tup._cPacketType = p.header.cPacketType;
  tup._iMessageType = p.header.iMessageType;
  tup.requestId = p.header.iRequestId;
  tup.servantName = p.header.sServantName;
  tup.funcName = p.header.sFuncName;
  tup._iTimeout = p.header.iTimeout;
  tup._context = sortedMap(p.header.context);
  tup._status = sortedMap(p.header.status);
  for (const a of p.attributes) putAttribute(tup, a);
  return tup.encode().toNodeBuffer();
}

function decodePacket(bytes, attributes) {
  const tup = new Tars.Tup();
  tup.decode(new Tars.BinBuffer(bytes));
  const header = {
    iVersion: tup._iVersion,
    cPacketType: tup._cPacketType,
    iMessageType: tup._iMessageType,
    iRequestId: tup._iRequestId,
    sServantName: tup._sServantName,
    sFuncName: tup._sFuncName,
    iTimeout: tup._iTimeout,
    context: tup._context.toObject(),
    status: tup._status.toObject(),
  };
  return { header, attributes: attributes.map((a) => ({ ...a, value: getAttribute(tup, a) })) };
}

const same = (a, b) => JSON.stringify(a) === JSON.stringify(b);

function rows(seed, perClass) {
  const out = [];
  let rowSeed = seed;
  for (const cls of Object.keys(SCHEMA)) {
    for (let i = 0; i < perClass; i++, rowSeed++) {
      const values = randomRecord(generator(rowSeed), cls);
      const bytes = encodeRecord(cls, values);
      if (!same(decodeRecord(cls, bytes), values)) throw new Error(`seed ${rowSeed}: ${cls} does not read back`);
      out.push({ seed: rowSeed, kind: 'record', class: cls, values, hex: bytes.toString('hex') });
    }
  }
  for (let i = 0; i < perClass * 4; i++, rowSeed++) {
    const p = randomPacket(generator(rowSeed));
    const bytes = encodePacket(p);
    const back = decodePacket(bytes, p.attributes);
    if (!same(back.attributes, p.attributes)) throw new Error(`seed ${rowSeed}: packet attributes do not read back`);
    out.push({ seed: rowSeed, kind: 'packet', header: p.header, attributes: p.attributes, hex: bytes.toString('hex') });
  }
  return out;
}

function decodeRows(input) {
  return input.map((row) => {
    const bytes = Buffer.from(row.hex, 'hex');
    try {
      if (row.kind === 'record') return { seed: row.seed, values: decodeRecord(row.class, bytes) };
      const p = decodePacket(bytes, row.attributes);
      return { seed: row.seed, header: p.header, attributes: p.attributes };
    } catch (e) {
      return { seed: row.seed, error: String(e.message || e) };
    }
  });
}

// The benchmark's packet: a story-list reply of 100 stories with two resources each.
function benchPacket() {
  const stories = [];
  for (let i = 0; i < 100; i++) {
    stories.push({
      uID: 1000 + i, strName: '睡前故事 ' + i, eType: String(i % 7), strAnnouncer: '小明', uSeconds: 180 + i, uStamp: 1700000000 + i,
      sLogo: { strUrl: 'https://res.example/logo/' + i + '.png', uVer: 3 }, sPic: null, vecTipAudio: null,
      vecRes: [0, 1].map((k) => ({ strUrl: 'https://res.example/story/' + i + '/' + k + '.mp3', uSize: 1048576 + k, uVer: 2 })),
      strBeatPoint: '', strPlayData: '',
    });
  }
  return { uStamp: 1700000000, uTotal: 100, vecStorys: stories };
}

function bench(packets) {
  const resp = fromPlain('SGetCGtorysResp', benchPacket());
  const once = () => {
    const tup = new Tars.Tup();
    tup.tupVersion = 2;
    tup.servantName = 'machine';
    tup.funcName = 'getCGStoryList';
    tup.writeStruct('resp', resp);
    const bytes = tup.encode().toNodeBuffer();
    const back = new Tars.Tup();
    back.decode(new Tars.BinBuffer(bytes));
    return [bytes.length, back.readStruct('resp', TYPES.SGetCGtorysResp).vecStorys.value.length];
  };
  for (let i = 0; i < Math.max(20, packets / 10); i++) once();
  const start = process.hrtime.bigint();
  let size = 0;
  for (let i = 0; i < packets; i++) size = once()[0];
  const ns = Number(process.hrtime.bigint() - start) / packets;
  process.stdout.write(JSON.stringify({ nsPerPacket: ns, packetBytes: size }) + '\n');
}

const [mode, a, b] = process.argv.slice(2);
if (mode === 'rows') {
  process.stdout.write(JSON.stringify(rows(Number(a || 75), Number(b || 3)), null, 1) + '\n');
} else if (mode === 'decode') {
  let text = '';
  process.stdin.on('data', (d) => (text += d));
  process.stdin.on('end', () => process.stdout.write(JSON.stringify(decodeRows(JSON.parse(text))) + '\n'));
} else if (mode === 'bench') {
  bench(Number(a || 2000));
} else {
  process.stderr.write('usage: reference.js rows <seed> <per-class> | decode | bench <packets>\n');
  process.exit(2);
}
