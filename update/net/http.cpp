#include "update/net/http.h"

#include <algorithm>

#include "platform/base/strings.h"
#include "update/net/dns.h"

namespace {

constexpr uint32_t kStatusOk = 200;
constexpr size_t kMaxHeadSize = 16 << 10;
constexpr size_t kMaxIndexSize = 64 << 10;
constexpr std::string_view kLineEnd = "\r\n";
constexpr std::string_view kHeadEnd = "\r\n\r\n";

bool IsBlank(char16_t c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

std::optional<EFI_IPv4_ADDRESS> ParseAddress(const char16_t* text) {
  while (IsBlank(*text)) ++text;
  EFI_IPv4_ADDRESS address{};
  for (uint8_t& octet : address.Addr) {
    if (&octet != address.Addr && (*text++ != '.' || !IsDigit(*text))) return std::nullopt;
    for (; IsDigit(*text); ++text) {
      const int value = octet * 10 + (*text - '0');
      if (value > UINT8_MAX) return std::nullopt;
      octet = value;
    }
  }
  if (*text && !IsBlank(*text)) return std::nullopt;
  return address;
}

std::string_view WithoutBlanks(std::string_view text) {
  text.remove_prefix(std::min(text.find_first_not_of(" \t"), text.size()));
  return text.substr(0, text.find_last_not_of(" \t") + 1);
}

// The value of the first header line with this name. `head` ends with a line end.
std::optional<std::string_view> FindHeader(std::string_view head, std::string_view name) {
  for (size_t end = head.find(kLineEnd); end != head.npos; end = head.find(kLineEnd)) {
    head.remove_prefix(end + kLineEnd.size());
    const std::string_view line = head.substr(0, head.find(kLineEnd));
    if (line.size() <= name.size() || line[name.size()] != ':') continue;
    if (EqualsIgnoringCase(line.substr(0, name.size()), name)) return WithoutBlanks(line.substr(name.size() + 1));
  }
  return std::nullopt;
}

std::optional<uint64_t> FindContentLength(std::string_view head) {
  const auto value = FindHeader(head, "Content-Length");
  return value ? ParseUnsigned(value->substr(0, value->find_first_of(" \t"))) : std::nullopt;
}

// HTTP/1.1 keeps a connection unless the server names "close". An HTTP/1.0 server keeps one only when it says so in
// a header that not every server knows, so a new connection is the safe guess.
bool KeepsConnection(std::string_view head) {
  if (!head.starts_with("HTTP/1.1 ")) return false;
  std::string_view options = FindHeader(head, "Connection").value_or("");
  while (!options.empty()) {
    const size_t comma = std::min(options.find(','), options.size());
    if (EqualsIgnoringCase(WithoutBlanks(options.substr(0, comma)), "close")) return false;
    options.remove_prefix(std::min(comma + 1, options.size()));
  }
  return true;
}

// What an answer showed of its connection.
struct AnswerState {
  bool begun = false;  // Some of it arrived.
  bool keeps_connection = false;
};

// Gathers the status line and the headers. `rest` is what their last segment holds of the body.
EFI_STATUS ReceiveHead(HTTPptr& http, Tcp4pack& connection, std::string& head, ByteSpan& rest) {
  while (head.size() < kMaxHeadSize) {
    ByteSpan segment;
    const EFI_STATUS status = connection.Receive(segment, http.while_waiting);
    if (EFI_ERROR(status)) return status;
    if (head.empty()) DebugPrint("QRT HTTPReceive#1\n");

    const size_t searched = head.size() - std::min(head.size(), kHeadEnd.size());
    head += AsText(segment);
    const size_t end = head.find(kHeadEnd, searched);
    if (end == head.npos) continue;
    rest = segment.last(head.size() - end - kHeadEnd.size());
    head.resize(end + kLineEnd.size());
    return EFI_SUCCESS;
  }
  return EFI_PROTOCOL_ERROR;
}

EFI_STATUS ReceiveBody(HTTPptr& http, Tcp4pack& connection, ByteSpan segment, Buffer& body) {
  const ScopedValue expected(http.expected_length, body.size());
  const ScopedValue received(http.received_length, 0);
  for (;;) {
    const size_t length = std::min(segment.size(), body.size() - http.received_length);
    std::copy_n(segment.data(), length, body.data() + http.received_length);
    http.received_length += length;
    if (http.received_length == body.size()) return EFI_SUCCESS;
    const EFI_STATUS status = connection.Receive(segment, http.while_waiting);
    if (EFI_ERROR(status)) return status;
  }
}

EFI_STATUS ReceiveResponse(HTTPptr& http, Tcp4pack& connection, size_t size_limit, Buffer& body, AnswerState& answer) {
  std::string head;
  ByteSpan rest;
  const EFI_STATUS status = ReceiveHead(http, connection, head, rest);
  answer.begun = !head.empty();
  if (EFI_ERROR(status)) return status;
  answer.keeps_connection = KeepsConnection(head);
  const std::string rule(55, '~');
  DebugPrint("%a\n%a\n%a\n", rule, head, rule);
  if (GetResponseCode(head) != kStatusOk) return EFI_NOT_FOUND;

  const auto length = FindContentLength(head);
  DebugPrint("MediaDataSize = %d\n", static_cast<int64_t>(length.value_or(-1)));
  if (!length || *length > size_limit) return EFI_BAD_BUFFER_SIZE;
  if (rest.size() >= 4) DebugPrint("%x %x %x %x\n", rest[0], rest[1], rest[2], rest[3]);
  body = Buffer::AllocateUninitialized(*length);
  return body ? ReceiveBody(http, connection, rest, body) : EFI_OUT_OF_RESOURCES;
}

// The status as it came; a failure closes the instance.
EFI_STATUS ReceiveFile(HTTPptr& http, Tcp4pack& connection, size_t size_limit, Buffer& body, AnswerState& answer) {
  DebugPrint("HTTP ReceiveFile1\n");
  const EFI_STATUS status = ReceiveResponse(http, connection, size_limit, body, answer);
  DebugPrint("ReceiveFile fin, Status = %r\n", status);
  if (!EFI_ERROR(status)) return status;
  body = {};
  // What is left of this response would be taken for the next one.
  connection.Tcp4CloseChild();
  return status;
}

EFI_STATUS AsReceiveStatus(EFI_STATUS status) {
  return !EFI_ERROR(status) || status == EFI_CONNECTION_FIN ? status : kHttpFailure;
}

bool IsSoundRequest(std::string_view host, std::string_view path) {
  return IsRequestWord(host) && IsRequestWord(path) && path.size() <= kMaxRequestPathLength;
}

// A request and its answer on the command connection. A request that could not be sent fails with kHttpFailure.
EFI_STATUS Exchange(HTTPptr& http, std::string_view host, std::string_view path, size_t size_limit, Buffer& body,
                    AnswerState& answer) {
  const EFI_STATUS status = HTTP_GET(http, host, path);
  return EFI_ERROR(status) ? status : ReceiveFile(http, http.command, size_limit, body, answer);
}

// How a kept connection fails when the server closed it before the request came: it refuses the request, or ends the
// connection without a word.
bool FoundClosed(EFI_STATUS status, const AnswerState& answer) {
  return !answer.begun && (status == kHttpFailure || status == EFI_CONNECTION_FIN || status == EFI_CONNECTION_RESET);
}

EFI_STATUS Reconnect(HTTPptr& http) {
  DebugPrint("HTTP: a new connection\n");
  http.command.Disconnect();
  return HTTPConnect(nullptr, http.controller, http.routes, &http);
}

}  // namespace

EFI_STATUS StrToIPv4(const char16_t* text, uint8_t* address) {
  const auto parsed = ParseAddress(text);
  if (parsed && address) std::ranges::copy(parsed->Addr, address);
  return EFI_SUCCESS;
}

EFI_STATUS HTTPInit(KORU_HTTP_PROTOCOL* self, HTTPptr** http, const EFI_IPv4_ADDRESS* station,
                    const EFI_IPv4_ADDRESS* subnet_mask) {
  DebugPrint("HTTP Init Start\n");
  *http = new HTTPptr{Tcp4pack(*station, *subnet_mask), Tcp4pack(*station, *subnet_mask), self->ImageHandle};
  return EFI_SUCCESS;
}

EFI_STATUS HTTPConnect(KORU_HTTP_PROTOCOL*, EFI_HANDLE controller, const EFI_IP4_IPCONFIG_DATA* routes, HTTPptr* http) {
  if (!controller) return EFI_INVALID_PARAMETER;
  http->controller = controller;
  http->routes = routes;
  Tcp4pack& tcp = http->command;
  DebugPrint("HTTP Connect\nOpen Protocol\nDeviceHandle=%x\n", controller);
  EFI_STATUS status = tcp.Tcp4OpenChild(controller, http->image_handle);
  if (EFI_ERROR(status)) return Logged(status, "Open Tcp4 Protocol Fail\n");
  ScopeExit close([&tcp] { tcp.Tcp4CloseChild(); });

  DebugPrint("Initialize Instance Data\n");
  status = tcp.InitializeInstanceData();
  if (EFI_ERROR(status)) return Logged(status, "Initialize Instance Data Fail\n");
  DebugPrint("Configure Instance\n");
  status = tcp.Tcp4Configure(gResolvedServerAddress);
  if (EFI_ERROR(status)) return Logged(status, "Configure Instance Fail\n");
  if (routes) status = tcp.HTTPAddRoutes(*routes);
  if (EFI_ERROR(status)) return Logged(status, "HTTP add route table fail\n");
  DebugPrint("TCP Connect\n");
  status = tcp.Connect();
  if (EFI_ERROR(status)) return status;

  DebugPrint("HTTP Start\n");
  http->use = ConnectionUse::Fresh;
  close.Cancel();
  return EFI_SUCCESS;
}

EFI_STATUS HTTPDisconnect(KORU_HTTP_PROTOCOL*, HTTPptr* http) {
  DebugPrint("Pelor: HTTP Disconnect\n");
  return http->command.Disconnect();
}

bool IsRequestWord(std::string_view text) {
  return !text.empty() && std::ranges::all_of(text, [](char c) { return c > ' ' && c <= '~'; });
}

EFI_STATUS HTTP_GET(HTTPptr& http, std::string_view host, std::string_view path) {
  constexpr std::string_view kRequest =
      "GET %a HTTP/1.1\r\nAccept: */*\r\nAccept-Encoding: gzip, deflate\r\nHost: %a\r\nConnection: Keep-Alive\r\n\r\n";
  if (IsSoundRequest(host, path) && !EFI_ERROR(http.command.HttpTransmit(Format(kRequest, path, host)))) {
    return EFI_SUCCESS;
  }
  return Logged(kHttpFailure, "GET Fail\n");
}

uint32_t GetResponseCode(std::string_view text) {
  constexpr size_t kCodeOffset = std::string_view("HTTP/1.1 ").size();
  constexpr size_t kCodeLength = 3;
  const size_t start = text.find("HTTP/");
  if (start == text.npos || text.size() - start < kCodeOffset + kCodeLength) return 0;
  const std::string_view digits = text.substr(start + kCodeOffset, kCodeLength);
  const uint32_t code = ParseUnsigned(digits).value_or(0);
  DebugPrint("code[0] = %c\ncode[1] = %c\ncode[2] = %c\ncode[3] = '", digits[0], digits[1], digits[2]);
  DebugPrint("GetResponseCode 2 code = %d\n", code);
  return code;
}

EFI_STATUS HTTP_RecieveFile(HTTPptr& http, Tcp4pack& connection, size_t size_limit, Buffer& body) {
  AnswerState answer;
  return AsReceiveStatus(ReceiveFile(http, connection, size_limit, body, answer));
}

EFI_STATUS HTTP_Fetch(HTTPptr& http, std::string_view host, std::string_view path, size_t size_limit, Buffer& body) {
  if (!IsSoundRequest(host, path)) return Logged(kHttpFailure, "GET Fail\n");
  EFI_STATUS status = EFI_SUCCESS;
  if (http.use == ConnectionUse::Ending || !http.command.IsEstablished()) status = Reconnect(http);
  if (EFI_ERROR(status)) return Logged(kHttpFailure, "HTTP: no connection\n");

  const bool reused = http.use == ConnectionUse::KeptOpen;
  AnswerState answer;
  status = Exchange(http, host, path, size_limit, body, answer);
  if (reused && FoundClosed(status, answer)) {
    DebugPrint("HTTP: the server had closed the connection, Status = %r\n", status);
    status = Reconnect(http);
    if (!EFI_ERROR(status)) status = Exchange(http, host, path, size_limit, body, answer);
  }
  const bool kept = !EFI_ERROR(status) && answer.keeps_connection;
  http.use = kept ? ConnectionUse::KeptOpen : ConnectionUse::Ending;
  return AsReceiveStatus(status);
}

EFI_STATUS GET_Idx(KORU_HTTP_PROTOCOL*, HTTPptr* http, const char* host, const char* path) {
  Buffer body;
  const EFI_STATUS status = HTTP_Fetch(*http, host, path, kMaxIndexSize, body);
  DebugPrint("HTTP_RecieveFile end, Status = %r\ncontentBufferSize = %d\n", status, body.size());
  if (EFI_ERROR(status)) return status;

  http->index = AnalyzeIdx(AsText(body));
  const IdexDataptr& newest = http->index.Newest();
  DebugPrint("Final (HTTPptr->IdexDataptr)->Module_name = \n");
  DebugPrint("Final (HTTPptr->IdexDataptr)->Version = %04d\n", newest.version);
  DebugPrint("Final (HTTPptr->IdexDataptr)->ROMPath = %s\n", newest.rom_path);
  DebugPrint("Final (HTTPptr->IdexDataptr)->Name = %s\n", newest.rom_name);
  return status;
}
