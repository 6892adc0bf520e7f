/*
 * Turns the three wire enumerations for failures into fixed English names, one overload per enum
 * type, each returning a string literal that lives for the whole program and must not be freed.
 */
#include "platform/net/protocol.h"

namespace bh::net {

// The switch has no default label, so a compiler that checks enum switches can warn when a new
// cause lacks its case here.
const char* toString(DisconnectCause cause) {
  switch (cause) {
    case DisconnectCause::None: return "None";
    case DisconnectCause::DisconnectByClient: return "DisconnectByClient";
    case DisconnectCause::ServerShutdown: return "ServerShutdown";
    case DisconnectCause::ProtocolMismatch: return "ProtocolMismatch";
    case DisconnectCause::ServerFull: return "ServerFull";
    case DisconnectCause::MalformedMessages: return "MalformedMessages";
    case DisconnectCause::Flooding: return "Flooding";
    case DisconnectCause::HandshakeTimeout: return "HandshakeTimeout";
    case DisconnectCause::InvalidHandshake: return "InvalidHandshake";
    case DisconnectCause::AddressLimit: return "AddressLimit";
    case DisconnectCause::Timeout: return "Timeout";
    case DisconnectCause::ConnectFailed: return "ConnectFailed";
    case DisconnectCause::DisconnectByServer: return "DisconnectByServer";
  }
  // Reached by a number without an enumerator, which a uint8_t enum can still hold: 10, for
  // instance, lies in the gap between AddressLimit (9) and Timeout (100).
  return "Unknown";
}

const char* toString(RoomFailure failure) {
  switch (failure) {
    case RoomFailure::None: return "None";
    case RoomFailure::NameTaken: return "NameTaken";
    case RoomFailure::NotFound: return "NotFound";
    case RoomFailure::Full: return "Full";
    case RoomFailure::Closed: return "Closed";
    case RoomFailure::NoMatch: return "NoMatch";
    case RoomFailure::RoomLimit: return "RoomLimit";
    case RoomFailure::InvalidState: return "InvalidState";
    case RoomFailure::DirectoryUnavailable: return "DirectoryUnavailable";
    case RoomFailure::ReservationRefused: return "ReservationRefused";
  }
  return "Unknown";
}

// The argument's enum type picks the table, so a raw number must be cast to the right one first: 3
// is NotYourPlayer here, but Full as a RoomFailure and ProtocolMismatch as a DisconnectCause.
const char* toString(Refusal refusal) {
  switch (refusal) {
    case Refusal::None: return "None";
    case Refusal::NotMaster: return "NotMaster";
    case Refusal::NotOwner: return "NotOwner";
    case Refusal::NotYourPlayer: return "NotYourPlayer";
    case Refusal::NotInRoom: return "NotInRoom";
    case Refusal::UnknownView: return "UnknownView";
    case Refusal::LimitReached: return "LimitReached";
    case Refusal::StaleScene: return "StaleScene";
    case Refusal::UnknownPlayer: return "UnknownPlayer";
  }
  return "Unknown";
}

}  // namespace bh::net
