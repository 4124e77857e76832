/** The service answered with a status from 400 to 599; the message is its error object as JSON. */
export class ApiError extends Error {
  override readonly name = 'ApiError';
  constructor(
    message: string,
    readonly status: number,
  ) {
    super(message);
  }
}
