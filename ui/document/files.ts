// TEMPORARY placeholder until the file helpers land (document issue).
export function decodeFileBytes(bytes: Uint8Array): string {
  return new TextDecoder('utf-8').decode(bytes);
}

export function exportAddress(text: string): string {
  return 'data:text/plain;charset=utf-8,' + encodeURIComponent(text);
}
